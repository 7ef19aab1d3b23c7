/*
 * Builds two dialogs that just inform, one about the program and one showing three texts of a
 * style. In both, a base class creates and lays out the controls with their ids. The about box has
 * fixed texts, so its derived class adds nothing, while the style dialog's derived class fills the
 * labels its base left empty. The run functions keep the dialog on the stack and drop its result,
 * since closing it changes nothing.
 */
#include "editor/dialogs/cwm_infodlgs.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "editor/dialogs/cwm_dialogparts.h"
#include "editor/document/editorstyle.h"

Cwm_AboutBoxBaseDlg::Cwm_AboutBoxBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("ABOUTBOX");
  setWindowTitle("About This Program");
  icon_ = withId(new QLabel(this), 104);
  // The program's icon (AAMAINICO) is the application's window icon.
  QIcon icon = QApplication::windowIcon();
  // An application without a window icon gets the widget style's information picture, so the label
  // isn't left empty.
  if (icon.isNull()) icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
  icon_->setPixmap(icon.pixmap(32, 32));
  auto* lines = new QVBoxLayout;
  lines->addWidget(staticText(this, "The Level Editor", 100));
  lines->addWidget(staticText(this, "Version 2.30", 101));
  lines->addWidget(staticText(this, "This program was made purely for", 102));
  lines->addWidget(staticText(this, "fun, so, have fun!", 103));
  auto* top = new QHBoxLayout;
  top->addWidget(icon_, 0, Qt::AlignTop);
  top->addLayout(lines);
  auto* all = new QVBoxLayout(this);
  all->addLayout(top);
  // The null stands for no Cancel button; the row still stores its OK button in ok_.
  all->addLayout(okCancelRow(this, &ok_, nullptr));
}

Cwm_AboutBoxDlg::Cwm_AboutBoxDlg(QWidget* parent) : Cwm_AboutBoxBaseDlg(parent) {}

void runAboutDialog(QWidget* parent) {
  Cwm_AboutBoxDlg dialog(parent);
  runModal(dialog);
}

Cwm_StyleAuthorBaseDlg::Cwm_StyleAuthorBaseDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("STYLEAUTHOR");
  setWindowTitle("Style Information");
  createdUsing_ = withId(new QLabel(this), 10124);
  styleName_ = withId(new QLabel(this), 10125);
  authorName_ = withId(new QLabel(this), 10126);
  auto* grid = new QGridLayout;
  grid->addWidget(staticText(this, "Created Using:"), 0, 0);
  grid->addWidget(createdUsing_, 0, 1);
  grid->addWidget(staticText(this, "Name of Style:"), 1, 0);
  grid->addWidget(styleName_, 1, 1);
  grid->addWidget(staticText(this, "Name of Author:"), 2, 0);
  grid->addWidget(authorName_, 2, 1);
  auto* all = new QVBoxLayout(this);
  all->addLayout(grid);
  all->addLayout(okCancelRow(this, &ok_, nullptr));
}

Cwm_StyleAuthorDlg::Cwm_StyleAuthorDlg(const EditorStyleClass& style, QWidget* parent)
    : Cwm_StyleAuthorBaseDlg(parent) {
  // The style's texts are Windows-1252 bytes, so they go through fileText; read as UTF-8,
  // characters above 127 would come out wrong.
  createdUsing_->setText(fileText(style.headerText));
  styleName_->setText(fileText(style.styleName));
  authorName_->setText(fileText(style.authorName));
}

void runStyleInfoDialog(QWidget* parent, const EditorStyleClass& style) {
  Cwm_StyleAuthorDlg dialog(style, parent);
  runModal(dialog);
}
