// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>
#include <QStringList>
#include <vector>

class QImage;

// The strip of page thumbnails: a page is chosen by a click or the arrow keys, moved by
// dragging it to another place (or Ctrl+Page Up / Ctrl+Page Down), and picture files dropped
// from the file manager become new pages where they are dropped. The strip changes no page
// itself: it says what was asked, and the window shows the story again once it is done.
class PageStrip : public QListWidget {
  Q_OBJECT
 public:
  explicit PageStrip(QWidget* parent = nullptr);

  // Shows one thumbnail a page, keeping the chosen page when it still exists.
  void ShowPages(const std::vector<QImage>& thumbnails, int chosen);

  static constexpr int kThumbWidth = 120, kThumbHeight = 90;

 signals:
  void PageMoveAsked(int from, int to);
  void PicturesDropped(const QStringList& files, int at);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The place a drop at `position` puts a page at: before the page under it, or after the
  // last one.
  int DropPlace(const QPoint& position) const;
};

// The picture files among dropped addresses (local PNG, JPEG and BMP files), in their order.
QStringList DroppedPictures(const QList<QUrl>& urls);
