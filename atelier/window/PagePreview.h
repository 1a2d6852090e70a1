// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <array>

// The page being made as the viewer will show it, scaled down to the room it has: the
// picture within the 800 × 600 page on black, the three lines in the viewer's own label and
// font at their places, the arrow to the next page; the part of a line that would be hidden
// is crossed out in red. A picture file dropped on it becomes the page's picture.
class PagePreview : public QWidget {
  Q_OBJECT
 public:
  explicit PagePreview(QWidget* parent = nullptr);

  // `lines` as written in the story file, decoded.
  void ShowPage(const QImage& picture, const std::array<QString, 3>& lines);
  // The page at its real size, as drawn (what the widget shows scaled).
  QImage Page() const { return page_; }

  QSize sizeHint() const override { return {400, 300}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return width * 3 / 4; }

 signals:
  void PictureDropped(const QString& file);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QImage page_;
};

// The page as the viewer shows it, at 800 × 600.
QImage DrawPage(const QImage& picture, const std::array<QString, 3>& lines);
