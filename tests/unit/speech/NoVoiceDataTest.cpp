// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/speech/EspeakVoice.h"

namespace {

// Run with the synthesiser's data in an empty folder: the voice says why in French, and
// stays silent.
TEST(FrenchVoiceWithoutData, SaysWhyOnceAndSpeaksNothing) {
  testing::internal::CaptureStderr();
  EspeakVoice& voice = FrenchVoice();
  EXPECT_EQ(voice.Speak("Le petit chat dort."), nullptr);
  EXPECT_EQ(FrenchVoice().Speak("Il rêve."), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(voice.Problem().rfind("les données de la synthèse vocale manquent", 0), 0u)
      << voice.Problem();
  EXPECT_EQ(voice.SampleRate(), 0);
  EXPECT_EQ(said, "Lecture à voix haute impossible : " + voice.Problem() + "\n");
}

}  // namespace
