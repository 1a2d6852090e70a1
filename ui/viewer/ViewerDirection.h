// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The way a page turn goes, whether asked by an arrow, a key or a swipe.
enum class TDirection { Back, Forward };
