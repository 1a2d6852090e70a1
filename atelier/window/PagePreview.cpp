// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/window/PagePreview.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>

#include "atelier/window/LineFit.h"
#include "atelier/window/PageStrip.h"
#include "ui/viewer/CaptionLabel.h"
#include "ui/viewer/Viewer.h"

namespace {

// Composes a story page as one 800 × 600 image and shows it scaled in a widget. DrawPage paints in
// a fixed order, picture, arrow, then lines, so that text stays above the picture. ShowPage stores
// the result in page_, and paintEvent only scales that image, so a resize never composes the page
// again. A dropped picture changes nothing here: it leaves through PictureDropped.
constexpr int kPageWidth = 800, kPageHeight = 600;

// The width of the beginning of `text` that shows, as the viewer's label draws it.
int ShownWidth(const QString& text) {
  // Measuring a label set up like the one in DrawPage makes the red band start where the shown
  // text ends.
  TCaptionLabel label;
  label.setFont(TForm2::LineFont());
  label.SetCaption(text);
  return label.sizeHint().width();
}

}  // namespace

QImage DrawPage(const QImage& picture, const std::array<QString, 3>& lines) {
  QImage page(kPageWidth, kPageHeight, QImage::Format_RGB32);
  page.fill(Qt::black);
  QPainter painter(&page);
  if (!picture.isNull()) {
    // Only a picture larger than the page is scaled: 1600 × 900 becomes 800 × 450, leaving 150
    // black rows below. A smaller one keeps its size in the top left corner.
    const QImage fitted =
        picture.width() > kPageWidth || picture.height() > kPageHeight
            ? picture.scaled(kPageWidth, kPageHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : picture;
    painter.drawImage(0, 0, fitted);
  }
  painter.drawPixmap(TForm2::NextArrowPlace(), QPixmap(QStringLiteral(":/droite.png")));
  for (int i = 0; i < 3; ++i) {
    TCaptionLabel label;
    label.setFont(TForm2::LineFont());
    label.SetCaption(lines[i]);
    label.resize(label.sizeHint());
    // Lines count from 1 in LineOrigin and FitOfLine, from 0 in the array.
    const QPoint origin = TForm2::LineOrigin(i + 1);
    // DrawChildren alone leaves out the label's window background, which would cover the picture.
    label.render(&painter, origin, QRegion(), QWidget::DrawChildren);
    const atelier::LineFit fit = atelier::FitOfLine(lines[i], i + 1);
    if (!fit.Cut()) continue;
    const int shown = ShownWidth(lines[i].left(fit.cutAt));
    // With a full width of 900 and 780 shown, the band starts 780 after the origin and is 120
    // wide.
    const QRect hidden(origin.x() + shown, origin.y(), fit.width - shown, label.height());
    painter.fillRect(hidden, QColor(220, 0, 0, 110));
    painter.setPen(QPen(QColor(255, 40, 40), 2));
    painter.drawLine(hidden.left(), hidden.center().y(), hidden.right(), hidden.center().y());
  }
  return page;
}

PagePreview::PagePreview(QWidget* parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("Aperçu de la page"));
  setAccessibleDescription(
      QStringLiteral("La page comme l'enfant la verra. Déposer une image ici la met sur la page."));
  setAcceptDrops(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumSize(320, 240);
}

void PagePreview::ShowPage(const QImage& picture, const std::array<QString, 3>& lines) {
  page_ = DrawPage(picture, lines);
  update();
}

void PagePreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  // Until a page is shown, the black of the viewer.
  if (page_.isNull()) page_ = DrawPage(QImage(), {});
  // In a 1000 × 600 widget the page stays 800 × 600, with a margin of 100 on each side.
  const QSize size = page_.size().scaled(this->size(), Qt::KeepAspectRatio);
  const QRect place(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawImage(place, page_);
}

void PagePreview::dragEnterEvent(QDragEnterEvent* event) {
  if (DroppedPictures(event->mimeData()->urls()).size() == 1) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void PagePreview::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedPictures(event->mimeData()->urls());
  // Counted again at the drop, so that the signal carries exactly one file.
  if (files.size() != 1) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  emit PictureDropped(files.front());
}
