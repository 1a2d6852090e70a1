// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fixed settings of the program, in one place.
namespace Settings {
inline constexpr const char* kApplicationTitle = "KORINDA";
inline constexpr const char* kHelpFile = "Korinda.hlp";
inline constexpr int kHelpContext = 1;
inline constexpr const char* kVersion = "4.0";
inline constexpr const char* kYears = "2024-2026";
// The maker's home page and its domain name (the link button's hint).
inline constexpr const char* kMakerWebAddress = "http://www.vostrel.example/";
inline constexpr const char* kMakerDomainName = "vostrel.example";
// Name of the lock that lets only one copy run (Windows-1252 bytes).
inline constexpr const char* kInstanceMutexName = "Application d\xE9j\xE0 en cours d'execution";
}  // namespace Settings
