// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HelpFile.h"

#include <QRegularExpression>

namespace {

// Cuts one topic out of the help text in a single pass over its numeric anchors: the first ends
// the shared preamble, the one after the match ends the topic.
const QRegularExpression& TopicAnchor() {
  static const QRegularExpression anchor(R"re(<a\s+name\s*=\s*"(\d+)"\s*>)re",
                                         QRegularExpression::CaseInsensitiveOption);
  return anchor;
}

}  // namespace

QString HelpTopicPage(const QString& fileHtml, int context) {
  qsizetype preambleEnd = -1, start = -1, end = -1;
  QRegularExpressionMatchIterator it = TopicAnchor().globalMatch(fileHtml);
  while (it.hasNext()) {
    const QRegularExpressionMatch match = it.next();
    if (preambleEnd < 0) preambleEnd = match.capturedStart();
    if (start >= 0) {
      end = match.capturedStart();
      break;
    }
    bool ok = false;
    // A number too large for int converts to 0, so without ok it would pass for topic 0.
    if (match.captured(1).toInt(&ok) == context && ok) start = match.capturedStart();
  }
  if (start < 0) return {};
  // No anchor follows the last topic, so the closing body tag or the end of the text bounds it.
  if (end < 0) {
    end = fileHtml.indexOf(QLatin1String("</body"), start, Qt::CaseInsensitive);
    if (end < 0) end = fileHtml.size();
  }
  return fileHtml.left(preambleEnd) + fileHtml.mid(start, end - start) +
         QLatin1String("</body></html>");
}
