// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The help file is HTML (UTF-8) in which each topic is a section that starts at an anchor
// <a name="N">, N being the topic's context number. A section runs up to the next such
// anchor or to </body>. Whatever comes before the first topic (the <html>, <head> and
// <body> tags, a <style>) is kept in front of every topic shown, so it should hold no
// visible text. Other anchors in a topic must not have a purely numeric name.

// The page that shows only topic `context` of the help file text `fileHtml`, or an empty
// string when the file holds no such topic.
QString HelpTopicPage(const QString& fileHtml, int context);
