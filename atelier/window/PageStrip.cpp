// SPDX-License-Identifier: GPL-3.0-or-later
#include "atelier/window/PageStrip.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace {

// Shows the pages as a row of thumbnails and turns drags, file drops and keys into requests.
// ShowPages rebuilds the whole list; between two calls the rows keep their order, because a drop
// or a key only emits PageMoveAsked or PicturesDropped. Both kinds of drop get their position from
// DropPlace, and DroppedPictures decides which files count, here and in the page preview.
QIcon ThumbnailIcon(const QImage& picture) {
  QImage thumb(PageStrip::kThumbWidth, PageStrip::kThumbHeight, QImage::Format_RGB32);
  thumb.fill(Qt::black);
  if (!picture.isNull()) {
    // Small pictures are enlarged too, and the rest stays black: 1600 × 400 becomes 120 × 30, with
    // 30 black rows above and below.
    const QImage scaled =
        picture.scaled(thumb.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&thumb);
    painter.drawImage((thumb.width() - scaled.width()) / 2, (thumb.height() - scaled.height()) / 2,
                      scaled);
  }
  // The chosen page keeps its colours: the strip marks it by its caption.
  QIcon icon;
  const QPixmap pixmap = QPixmap::fromImage(thumb);
  icon.addPixmap(pixmap, QIcon::Normal);
  icon.addPixmap(pixmap, QIcon::Selected);
  return icon;
}

}  // namespace

QStringList DroppedPictures(const QList<QUrl>& urls) {
  QStringList files;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    const QString file = url.toLocalFile();
    // Only the last suffix counts, in either case: PHOTO.JPG is taken, page.png.txt is not. The
    // file itself is not opened.
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == u"png" || suffix == u"jpg" || suffix == u"jpeg" || suffix == u"bmp")
      files << file;
  }
  return files;
}

PageStrip::PageStrip(QWidget* parent) : QListWidget(parent) {
  setAccessibleName(QStringLiteral("Pages"));
  setAccessibleDescription(
      QStringLiteral("Les pages de l'histoire. Glisser une page pour la déplacer, ou Ctrl+Page "
                     "précédente et Ctrl+Page suivante."));
  setViewMode(QListView::IconMode);
  setFlow(QListView::LeftToRight);
  setWrapping(false);
  setMovement(QListView::Snap);
  setIconSize(QSize(kThumbWidth, kThumbHeight));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::MoveAction);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDragEnabled(true);
  setMinimumHeight(kThumbHeight + 48);
}

void PageStrip::ShowPages(const std::vector<QImage>& thumbnails, int chosen) {
  // Clearing and refilling would otherwise send row change signals, as if the user had chosen
  // another page.
  const QSignalBlocker blocker(this);
  clear();
  for (size_t i = 0; i < thumbnails.size(); ++i) {
    auto* item = new QListWidgetItem(ThumbnailIcon(thumbnails[i]),
                                     QStringLiteral("Page %1").arg(i + 1), this);
    // Without ItemIsDropEnabled, a page is not itself a target to drop onto; drops go between
    // pages.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
  }
  // If page 4 of rows 0 to 4 was chosen and four pages remain, row 3 is chosen. With no pages this
  // gives -1, and nothing is chosen.
  if (chosen >= count()) chosen = count() - 1;
  if (chosen >= 0) setCurrentRow(chosen);
}

int PageStrip::DropPlace(const QPoint& position) const {
  const QModelIndex index = indexAt(position);
  // Over no thumbnail, the place is after the last page, which is 0 in an empty strip.
  if (!index.isValid()) return count();
  const QRect place = visualRect(index);
  // Past the middle of a thumbnail: after it.
  return position.x() > place.center().x() ? index.row() + 1 : index.row();
}

void PageStrip::dragEnterEvent(QDragEnterEvent* event) {
  if (event->source() == this || !DroppedPictures(event->mimeData()->urls()).isEmpty()) {
    event->setDropAction(event->source() == this ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void PageStrip::dragMoveEvent(QDragMoveEvent* event) {
  // The same answer as on entering. The base class is not called, so the items' flags do not
  // decide where a drop is taken.
  if (event->source() == this || !DroppedPictures(event->mimeData()->urls()).isEmpty()) {
    event->setDropAction(event->source() == this ? Qt::MoveAction : Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void PageStrip::dropEvent(QDropEvent* event) {
  const int place = DropPlace(event->position().toPoint());
  if (event->source() == this) {
    // With single selection, the current row is the page being dragged.
    const int from = currentRow();
    // The list moves nothing itself: the story does, and the strip is shown again.
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
    if (from < 0) return;
    // The place is counted with the dragged page still in the list. Page 1 dropped at place 3 ends
    // at row 2, since its removal shifts the later ones; at place 1 or 2 it stays, and nothing is
    // asked.
    const int to = place > from ? place - 1 : place;
    if (to != from) emit PageMoveAsked(from, to);
    return;
  }
  const QStringList files = DroppedPictures(event->mimeData()->urls());
  if (files.isEmpty()) {
    event->ignore();
    return;
  }
  event->setDropAction(Qt::CopyAction);
  event->accept();
  emit PicturesDropped(files, place);
}

void PageStrip::keyPressEvent(QKeyEvent* event) {
  const int row = currentRow();
  // At either end of the strip, or with another modifier held as well, the key goes on to the
  // list's own handling.
  if (event->modifiers() == Qt::ControlModifier && row >= 0) {
    if (event->key() == Qt::Key_PageUp && row > 0) {
      emit PageMoveAsked(row, row - 1);
      return;
    }
    if (event->key() == Qt::Key_PageDown && row + 1 < count()) {
      emit PageMoveAsked(row, row + 1);
      return;
    }
  }
  QListWidget::keyPressEvent(event);
}
