// SPDX-License-Identifier: GPL-3.0-or-later
#include "aboutbox/AboutBox.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a dialog of fixed size as one column of centred labels above an OK button. The layout is
// created before the first label because AddLabel appends through layout(), so the order of the
// calls is the order on screen. Widgets get the dialog as parent and are freed with it.
AboutBox::AboutBox(const QString& product, const QString& version, const QString& years,
                   const QString& helpFile, const QString& exePath, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("AboutBox"));
  setWindowTitle(QStringLiteral("A propos de %1").arg(product));
  auto* layout = new QVBoxLayout(this);

  QLabel* name = AddLabel("Product", product);
  QFont big = name->font();
  big.setPointSizeF(big.pointSizeF() * 1.6);
  big.setBold(true);
  name->setFont(big);
  AddLabel("Version", QStringLiteral("Version ") + version);
  AddLabel("Years", years);
  AddLabel("HelpFile", QStringLiteral("Fichier d'aide : ") + helpFile);
  QLabel* path = AddLabel("ExePath", exePath);
  path->setWordWrap(true);
  path->setTextInteractionFlags(Qt::TextSelectableByMouse);
  AddLabel("Licence", QStringLiteral("Logiciel libre : GNU GPL version 3 ou ultérieure"));

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  ok->setObjectName(QStringLiteral("OkButton"));
  ok->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  // Measured last, once the labels and the button are in the layout. The hint is widened to at
  // least 360 pixels; a height of 0 in the other size leaves the contents' own height.
  setFixedSize(sizeHint().expandedTo(QSize(360, 0)));
}

QLabel* AboutBox::AddLabel(const char* name, const QString& text) {
  // Plain text: a product name or a folder with '<' in it must show as written.
  auto* label = new QLabel(text, this);
  label->setObjectName(QLatin1String(name));
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignHCenter);
  layout()->addWidget(label);
  return label;
}
