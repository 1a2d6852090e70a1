// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/window/StoryLineValidator.h"

#include "atelier/StoryText.h"

using atelier::StoryLineFault;
using atelier::TextFault;

// Turns the verdict of StoryLineFault on a line into a French sentence, and uses that sentence as
// the validator's test: an empty one means the text is accepted. For a character outside the code
// page, the text is searched again one character at a time, to name the first culprit.
QString RefusalOf(const QString& text) {
  switch (StoryLineFault(text)) {
    case TextFault::None:
      return {};
    case TextFault::LineBreak:
      return QStringLiteral(
          "Une ligne de texte tient sur une seule ligne : le retour à la ligne "
          "est refusé.");
    case TextFault::Header:
      return QStringLiteral(
                 "Une ligne ne peut pas être un mot entre crochets comme « %1 » : le "
                 "lecteur la prendrait pour le début d'une partie de l'histoire.")
          .arg(text.trimmed());
    case TextFault::NotInCodePage:
      break;
  }
  // The first character that the story file cannot hold.
  for (const char32_t code : text.toUcs4()) {
    // Going by code point keeps a character stored as two QChars whole in the message.
    const QString character = QString::fromUcs4(&code, 1);
    if (StoryLineFault(character) == TextFault::NotInCodePage)
      return QStringLiteral(
                 "Le caractère « %1 » ne peut pas être écrit dans une histoire Korinda "
                 "(son fichier ne connaît que les lettres, les chiffres et les signes "
                 "du français et des langues voisines) : il est refusé.")
          .arg(character);
  }
  return QStringLiteral(
      "Ce texte ne peut pas être écrit dans une histoire Korinda : il est "
      "refusé.");
}

QValidator::State StoryLineValidator::validate(QString& input, int&) const {
  const QString why = RefusalOf(input);
  if (why.isEmpty()) return Acceptable;
  emit Refused(why);
  // Invalid, not Intermediate, makes a line edit reject the change and keep its former text.
  return Invalid;
}
