/*
 * Holds the small builders that dialogs are put together from, the conversions between file bytes
 * and Qt strings, and the page preview. The preview keeps a Page and its pixel format; setting or
 * clearing the picture schedules a repaint, which wraps the pixels in an image and draws them over
 * black.
 */
#include "editor/dialogs/cwm_dialogparts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>

#include "common/text.h"
#include "platform/qt/dialogs.h"

QSpinBox* numberField(QWidget* parent, int editId, int spinId, int minimum, int maximum) {
  auto* s = withId(new QSpinBox(parent), editId);
  s->setRange(minimum, maximum);
  s->setProperty("spinId", spinId);
  s->setAccelerated(true);
  return s;
}

QLabel* staticText(QWidget* parent, const char* text, int id) {
  auto* l = new QLabel(QString::fromUtf8(text), parent);
  if (id >= 0) withId(l, id);
  return l;
}

QHBoxLayout* okCancelRow(QDialog* dialog, QPushButton** ok, QPushButton** cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  *ok = withId(new QPushButton("OK", dialog), 1);
  (*ok)->setDefault(true);
  QObject::connect(*ok, &QPushButton::clicked, dialog, &QDialog::accept);
  row->addWidget(*ok);
  // With a null cancel there is one button, but Escape still rejects the dialog.
  if (cancel) {
    *cancel = withId(new QPushButton("Cancel", dialog), 2);
    QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(*cancel);
  }
  return row;
}

QString fileText(const std::string& bytes) { return QString::fromStdString(cp1252ToUtf8(bytes)); }

std::string toFileText(const QString& text) { return utf8ToCp1252(text.toStdString()); }

int runModal(QDialog& dialog) { return execAbove(dialog); }

Cwm_PagePreview::Cwm_PagePreview(QWidget* parent, int id, QSize size) : QWidget(parent) {
  withId(this, id);
  setFixedSize(size);
  // Qt then doesn't clear the background first, so paintEvent must cover the whole control, which
  // its black fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void Cwm_PagePreview::setPicture(const Page& page, bool is555) {
  picture_ = page;
  is555_ = is555;
  update();
}

void Cwm_PagePreview::clearPicture() {
  picture_ = Page();
  update();
}

void Cwm_PagePreview::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  if (picture_.width <= 0 || picture_.height <= 0) return;
  // The image uses picture_'s pixels without copying them. The row length is given because Qt
  // otherwise expects rows padded to 4 bytes: 3 pixels take 6 bytes here, not 8.
  QImage image(reinterpret_cast<const uchar*>(picture_.pixels.data()), picture_.width, picture_.height,
               picture_.width * 2, is555_ ? QImage::Format_RGB555 : QImage::Format_RGB16);
  painter.drawImage(QPoint(0, 0), image, QRect(0, 0, std::min(width(), picture_.width),
                                               std::min(height(), picture_.height)));
}
