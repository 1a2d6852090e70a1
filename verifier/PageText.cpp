// SPDX-License-Identifier: GPL-3.0-or-later
#include "verifier/PageText.h"

#include <QFont>
#include <QFontMetrics>
#include <QStringDecoder>

namespace {

// The text labels start 44 pixels from the page's left edge, on an 800-pixel page.
constexpr int kRoomForText = 800 - 44;

// The viewer's label flags: "&x" underlines x, "&&" draws one "&".
constexpr int kLabelFlags =
    Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic;

// The encoding is named outright so that the result does not depend on the system's own code page.
QString Decoded(const std::string& bytes) {
  QStringDecoder decoder("windows-1252");
  return decoder(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

// Whether a single "&" (not "&&") stands in the text.
bool HasAccelerator(const std::string& bytes) {
  // Pairs are taken from the left: "a && b" gives false, while "&&&" gives true, its third "&"
  // being alone. One at the very end counts as single too.
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '&') continue;
    if (i + 1 < bytes.size() && bytes[i + 1] == '&') {
      ++i;
      continue;
    }
    return true;
  }
  return false;
}

}  // namespace

std::string PageText::Shown(const std::string& bytes) {
  return Decoded(bytes).toStdString();
}

int PageText::Width(const std::string& bytes) {
  // Qt needs a QGuiApplication to exist before fonts are used, so this cannot run without one.
  QFont font("Arial");
  // A size in pixels, not points, keeps the width from following the screen's resolution.
  font.setPixelSize(16);
  font.setWeight(QFont::Normal);
  // Measuring with the label's flags leaves the "&" marks out of the width, as they are not drawn.
  return QFontMetrics(font).size(kLabelFlags, Decoded(bytes)).width();
}

void PageText::CheckLine(FileReport& report, size_t index, int page, const std::string& bytes) {
  const std::string where = "page " + std::to_string(page) + " : ";
  const int width = Width(bytes);
  // The room is 800 - 44 = 756 pixels: a line of exactly 756 passes, one of 757 is reported.
  if (width > kRoomForText)
    report.Error(index, finding::kTextTooWide,
                 where + "la ligne de texte mesure " + std::to_string(width) +
                     " pixels et dépasse de la page (" + std::to_string(kRoomForText) +
                     " au plus) : l'enfant n'en verra pas la fin ; coupez-la ou raccourcissez-la");
  if (HasAccelerator(bytes))
    report.Warning(index, finding::kAmpersand,
                   where +
                       "« & » n'est pas affiché, l'enfant voit à sa place la lettre qui le suit "
                       "soulignée ; écrivez « && » ou « et »");
}
