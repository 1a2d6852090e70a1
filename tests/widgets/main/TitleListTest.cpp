// SPDX-License-Identifier: GPL-3.0-or-later
// The title list's popup with many titles: opening it reads and measures what one screenful
// shows, however long the list.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QStandardItemModel>
#include <QTest>
#include <set>
#include <string>

#include "MainWindowFixture.h"
#include "MainWindowTestSupport.h"
#include "platform/Screen.h"
#include "ui/main/Principal.h"

namespace {

// The list's own kind of model, noting every row whose data anyone asks for.
class RowsReadModel : public QStandardItemModel {
 public:
  using QStandardItemModel::QStandardItemModel;
  QVariant data(const QModelIndex& index, int role) const override {
    if (counting) rowsRead.insert(index.row());
    return QStandardItemModel::data(index, role);
  }
  mutable std::set<int> rowsRead;
  bool counting = false;
};

class TitleList : public MainWindowFixture {};

// 768 / 13: the most rows of 13 pixels a screen shows.
constexpr int kScreenfulOfRows = 768 / 13;

TEST_F(TitleList, OpeningReadsOneScreenfulWhateverTheNumberOfTitles) {
  QComboBox& list = *form.ComboBox1;
  auto* model = new RowsReadModel(&list);
  list.setModel(model);
  form.show();
  for (int count : {1000, 20000}) {
    SCOPED_TRACE(count);
    while (list.count() < count) form.AppendTitle("Histoire " + std::to_string(list.count()));
    list.setCurrentIndex(count / 2);
    QApplication::processEvents();
    model->rowsRead.clear();
    model->counting = true;
    list.showPopup();
    QApplication::processEvents();
    model->counting = false;
    EXPECT_TRUE(list.view()->isVisible());
    EXPECT_LE(model->rowsRead.size(), size_t{2 * kScreenfulOfRows});
    // Every entry keeps its height of 13 pixels, and the chosen one is in sight.
    const QRect current = list.view()->visualRect(list.model()->index(count / 2, 0));
    EXPECT_EQ(current.height(), 13);
    EXPECT_TRUE(list.view()->viewport()->rect().contains(current.center()))
        << current.y() << " in " << list.view()->viewport()->height();
    list.hidePopup();
  }
  form.hide();
}

// The popup opened by the program's own code still chooses as the list always did: the keys
// move the selection, Return chooses, and the choice is reported once.
TEST_F(TitleList, ReturnInTheOpenListChoosesTheTitle) {
  for (const char* title : {"Le chat", "La lune", "Le bateau"}) form.AppendTitle(title);
  int reported = -1, reports = 0;
  QObject::connect(form.ComboBox1, &QComboBox::activated, [&](int index) {
    reported = index;
    ++reports;
  });
  form.show();
  QApplication::setActiveWindow(&form);
  form.ComboBox1->showPopup();
  QApplication::processEvents();
  ASSERT_TRUE(form.ComboBox1->view()->isVisible());
  QTest::keyClick(form.ComboBox1->view(), Qt::Key_Down);
  QTest::keyClick(form.ComboBox1->view(), Qt::Key_Return);
  QApplication::processEvents();
  EXPECT_FALSE(form.ComboBox1->view()->isVisible());
  EXPECT_EQ(reports, 1);
  EXPECT_EQ(reported, 1);
  EXPECT_EQ(form.ComboBox1->currentText(), "La lune");
  form.hide();
}

}  // namespace
