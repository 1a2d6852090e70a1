// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/viewer/StoryText.h"

#include <QByteArrayView>
#include <QStringDecoder>

// One decoder serves every text.
QString FromStoryText(const std::string& bytes) {
  static QStringDecoder decoder("windows-1252", QStringConverter::Flag::Stateless);
  return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}
