/*
 * Shows a two-line message and turns the way it was closed into a MessageAnswer. showMessageDialog
 * converts both lines and then either prints them or runs Cwm_YouSureDlg, whose base class builds
 * the labels and buttons and whose own constructor puts in the real texts.
 */
#include "editor/dialogs/cwm_messagedlg.h"

#include <cstdio>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/text.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/messagebox.h"

Cwm_YouSureBaseDlg::Cwm_YouSureBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName(kTemplate);
  setWindowTitle("Message");
  line1_ = new QLabel("Line1", this);
  line1_->setObjectName("10105");
  line2_ = new QLabel("Line2", this);
  line2_->setObjectName("10104");
  // Plain text keeps QLabel from treating a message that contains something like tags as rich
  // text.
  for (QLabel* l : {line1_, line2_}) {
    l->setAlignment(Qt::AlignCenter);
    l->setTextFormat(Qt::PlainText);
  }
  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("1");
  ok_->setDefault(true);
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("2");
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(line1_);
  layout->addWidget(line2_);
  layout->addSpacing(dialogUnitsY(4));
  layout->addLayout(buttons);
  setMinimumWidth(dialogUnitsX(160));
  setSizeGripEnabled(false);
}

Cwm_YouSureDlg::Cwm_YouSureDlg(const QString& l1, const QString& l2, QWidget* parent) : Cwm_YouSureBaseDlg(parent) {
  line1()->setText(l1);
  line2()->setText(l2);
}

MessageAnswer showMessageDialog(QWidget* parent, const EditorVars& vars) {
  // QString::fromStdString expects UTF-8, so the Windows-1252 bytes are converted first; otherwise
  // accented letters would be garbled.
  const QString l1 = QString::fromStdString(cp1252ToUtf8(vars.messageLine1));
  const QString l2 = QString::fromStdString(cp1252ToUtf8(vars.messageLine2));
  if (nonInteractiveMessageBoxes()) {
    std::fprintf(stderr, "Message: %s / %s\n", l1.toUtf8().constData(), l2.toUtf8().constData());
    std::fflush(stderr);
    // Returns before any dialog is created, so an unattended run never waits for a click.
    return MessageAnswer::Ok;
  }
  Cwm_YouSureDlg dialog(l1, l2, parent);
  return execAbove(dialog) == QDialog::Accepted ? MessageAnswer::Ok : MessageAnswer::Cancel;
}
