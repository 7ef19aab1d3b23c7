/*
 * Paints the toolbar pictures at run time from lines and shapes. toolbarIcon() has picture() make
 * two pixmap sizes, and picture() scales the painter so that draw() can use the same 16-unit
 * coordinates for both. draw() selects the shapes by command id and leaves shared ones to small
 * helpers. Pen and brush stay in force from one shape to the next, so the order of setting and
 * drawing matters throughout.
 */
#include "editor/app/cwm_toolbaricons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "editor/app/commands.h"

namespace {

const QColor kInk(40, 40, 48), kPaper(250, 250, 244), kRed(200, 40, 40), kGreen(40, 150, 60);
const QColor kBlue(50, 90, 200), kBrown(150, 96, 48), kYellow(240, 200, 40), kGrey(140, 140, 150);

void magnifier(QPainter& p, bool plus) {
  p.setPen(QPen(kInk, 1.6));
  p.setBrush(kPaper);
  p.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
  p.setPen(QPen(kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
  // The handle starts about 4.95 units from the lens centre, within the stroke of the rim at
  // radius 4.5, so the two join without a gap.
  p.drawLine(QPointF(10, 10), QPointF(14.5, 14.5));
  p.setPen(QPen(kInk, 1.4));
  // The level bar alone is the minus sign; the upright one turns it into a plus.
  p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
  if (plus) p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
}

void pencil(QPainter& p, QColor body) {
  QPainterPath path;
  path.moveTo(2, 14);
  path.lineTo(3, 10.5);
  path.lineTo(11.5, 2);
  path.lineTo(14, 4.5);
  path.lineTo(5.5, 13);
  path.closeSubpath();
  p.setPen(QPen(kInk, 1));
  p.setBrush(body);
  p.drawPath(path);
  // The small polygon repeats the tip corner (2, 14) and fills it with ink as the pencil's lead.
  p.setBrush(kInk);
  p.drawPolygon(QPolygonF({QPointF(2, 14), QPointF(2.6, 11.8), QPointF(4.2, 13.4)}));
}

void arrowHead(QPainter& p, QPointF tip, QPointF dir) {
  // dir must have length 1, since it sets the size of the head; side is dir turned by a quarter.
  // For tip (1, 8) and dir (-1, 0) the back corners are (4, 5.5) and (4, 10.5). The fill is
  // whatever brush the caller has set.
  const QPointF side(-dir.y(), dir.x());
  p.drawPolygon(QPolygonF({tip, tip - dir * 3 + side * 2.5, tip - dir * 3 - side * 2.5}));
}

// Draws the button picture on a 16-unit canvas.
void draw(QPainter& p, int id) {
  p.setRenderHint(QPainter::Antialiasing);
  switch (id) {
    case CMD_GRID_ON:
      p.setPen(QPen(kBlue, 1));
      // Half-unit positions keep one-unit lines sharp at 16 pixels: a line at 2.5 covers exactly 2
      // to 3, one pixel column, despite the antialiasing.
      for (double v : {2.5, 6.5, 10.5, 14.5}) {
        p.drawLine(QPointF(v, 1.5), QPointF(v, 14.5));
        p.drawLine(QPointF(1.5, v), QPointF(14.5, v));
      }
      p.setBrush(kRed);
      p.setPen(Qt::NoPen);
      p.drawEllipse(QPointF(10.5, 6.5), 1.8, 1.8);
      break;
    case CMD_IN_BACK:
      p.setPen(QPen(kInk, 1));
      p.setBrush(kBrown);
      p.drawRect(QRectF(1.5, 1.5, 9, 9));
      // The paper square is drawn second, so it covers the brown one where they overlap and the
      // brown one appears to lie behind.
      p.setBrush(kPaper);
      p.drawRect(QRectF(5.5, 5.5, 9, 9));
      break;
    case CMD_HILIGHT:
      p.setPen(QPen(kYellow.darker(130), 1.2, Qt::DotLine));
      p.setBrush(Qt::NoBrush);
      p.drawRect(QRectF(1.5, 1.5, 13, 13));
      p.setPen(Qt::NoPen);
      p.setBrush(kGreen);
      p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
      break;
    case CMD_SKETCHES_ON:
      p.setPen(QPen(QColor(230, 0, 200), 1.6, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      p.drawPath([] {
        QPainterPath s;
        s.moveTo(1.5, 12);
        s.cubicTo(4, 2, 8, 16, 14.5, 4);
        return s;
      }());
      break;
    case CMD_SHOW_HINTS: {
      p.setPen(QPen(kInk, 1));
      p.setBrush(kYellow);
      p.drawEllipse(QRectF(1.5, 1.5, 13, 11));
      p.drawPolygon(QPolygonF({QPointF(4, 11), QPointF(3, 15), QPointF(7.5, 12)}));
      QFont f = p.font();
      // The size is in canvas units and scales with the painter, so the question mark is 20 pixels
      // high in the 32-pixel picture.
      f.setPixelSize(10);
      f.setBold(true);
      p.setFont(f);
      p.drawText(QRectF(1.5, 1.5, 13, 11), Qt::AlignCenter, "?");
      break;
    }
    case CMD_LEVEL_STATS:
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      // The three bars differ in height but all end at y 14 (9 + 5, 5 + 9, 2 + 12), just on the
      // base line.
      p.drawRect(QRectF(2, 9, 3, 5));
      p.setBrush(kGreen);
      p.drawRect(QRectF(6.5, 5, 3, 9));
      p.setBrush(kRed);
      p.drawRect(QRectF(11, 2, 3, 12));
      p.setPen(QPen(kInk, 1));
      p.drawLine(QPointF(1, 14.5), QPointF(15, 14.5));
      break;
    case CMD_LEVEL_TOOLS:
      p.setPen(QPen(kBrown, 2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(3, 3), QPointF(10, 10));
      p.setPen(QPen(kInk, 1));
      p.setBrush(kGrey);
      p.drawPolygon(QPolygonF({QPointF(9, 9), QPointF(14.5, 10.5), QPointF(14.5, 14.5), QPointF(10.5, 14.5)}));
      break;
    case CMD_LEVEL_MUSIC:
      p.setPen(QPen(kInk, 1.4));
      p.setBrush(kInk);
      p.drawEllipse(QPointF(4.5, 12.5), 2.5, 2);
      p.drawEllipse(QPointF(11.5, 10.5), 2.5, 2);
      p.drawLine(QPointF(6.8, 12.5), QPointF(6.8, 3));
      p.drawLine(QPointF(13.8, 10.5), QPointF(13.8, 1.5));
      p.drawLine(QPointF(6.8, 3), QPointF(13.8, 1.5));
      break;
    case CMD_OBJECT_ADD:
    case CMD_OBJECT_DELETE:
    case CMD_OBJECT_EDIT:
      // A hatch with the action's mark.
      p.setPen(QPen(kInk, 1));
      p.setBrush(kBrown);
      p.drawRect(QRectF(1.5, 2.5, 9, 5));
      p.setBrush(kInk);
      p.drawRect(QRectF(3.5, 7.5, 5, 2));
      // The hatch is common to the three commands; only the mark drawn over its lower right
      // differs.
      if (id == CMD_OBJECT_ADD) {
        p.setPen(QPen(kGreen, 2.2));
        p.drawLine(QPointF(12, 9), QPointF(12, 15));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
      } else if (id == CMD_OBJECT_DELETE) {
        p.setPen(QPen(kRed, 2.2));
        p.drawLine(QPointF(9, 9), QPointF(15, 15));
        p.drawLine(QPointF(15, 9), QPointF(9, 15));
      } else {
        p.setPen(QPen(kInk, 1));
        p.setBrush(kPaper);
        p.drawPolygon(QPolygonF({QPointF(9, 7), QPointF(9, 15), QPointF(11, 13), QPointF(12.5, 16), QPointF(14, 15),
                                 QPointF(12.5, 12.5), QPointF(15, 12.5)}));
      }
      break;
    case CMD_GRAPHIC_ADD:
      p.setPen(QPen(kInk, 1));
      p.setBrush(kBrown);
      p.drawRect(QRectF(1.5, 5.5, 9, 5));
      p.drawRect(QRectF(4.5, 10.5, 9, 4));
      p.setPen(QPen(kGreen, 2.2));
      p.drawLine(QPointF(12, 1), QPointF(12, 7));
      p.drawLine(QPointF(9, 4), QPointF(15, 4));
      break;
    case CMD_GRAPHIC_ERASE:
      p.setPen(QPen(kInk, 1));
      p.setBrush(QColor(240, 140, 160));
      p.drawPolygon(QPolygonF({QPointF(1.5, 10), QPointF(8, 3.5), QPointF(14.5, 10), QPointF(9.5, 15), QPointF(6, 15)}));
      p.setBrush(kPaper);
      // The paper polygon covers the lower left part of the pink one and shares its outer corners,
      // which makes the eraser two-coloured.
      p.drawPolygon(QPolygonF({QPointF(1.5, 10), QPointF(4.8, 6.7), QPointF(11.2, 13.1), QPointF(9.5, 15), QPointF(6, 15)}));
      break;
    case CMD_GRAPHIC_SKETCH: pencil(p, kYellow); break;
    case CMD_CLEAR_SKETCHES:
      pencil(p, kYellow);
      p.setPen(QPen(kRed, 2));
      p.drawLine(QPointF(9, 9), QPointF(15, 15));
      p.drawLine(QPointF(15, 9), QPointF(9, 15));
      break;
    case CMD_FLIP_LR:
    case CMD_FLIP_UD: {
      // The rotation for the vertical case must not outlast this picture's shapes, hence the save
      // and restore.
      p.save();
      if (id == CMD_FLIP_UD) {
        // Moving the centre to the origin, turning and moving back rotates the picture about (8,
        // 8). The arrow tip at (1, 8) lands on (8, 1), so the left arrow points up.
        p.translate(8, 8);
        p.rotate(90);
        p.translate(-8, -8);
      }
      p.setPen(QPen(kBlue, 1.6));
      p.drawLine(QPointF(3, 8), QPointF(13, 8));
      p.setPen(Qt::NoPen);
      p.setBrush(kBlue);
      arrowHead(p, QPointF(1, 8), QPointF(-1, 0));
      arrowHead(p, QPointF(15, 8), QPointF(1, 0));
      p.setPen(QPen(kInk, 1, Qt::DotLine));
      p.drawLine(QPointF(8, 1), QPointF(8, 15));
      p.restore();
      break;
    }
    case CMD_ZOOM_IN: magnifier(p, true); break;
    case CMD_ZOOM_OUT: magnifier(p, false); break;
    // An id without a picture gets an empty square, so its button still shows something.
    default:
      p.setPen(QPen(kInk, 1));
      p.drawRect(QRectF(2.5, 2.5, 11, 11));
      break;
  }
}

QPixmap picture(int id, int size) {
  QPixmap pm(size, size);
  // A new pixmap has undefined contents, so it is cleared before anything is drawn.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  // The factor is 1 for 16 pixels and 2 for 32.
  p.scale(size / 16.0, size / 16.0);
  draw(p, id);
  return pm;
}

}  // namespace

QIcon toolbarIcon(int id) {
  QIcon icon;
  icon.addPixmap(picture(id, 16));
  // The larger picture lets Qt show a sharp icon on high-density screens, where 16 logical units
  // cover more pixels.
  icon.addPixmap(picture(id, 32));
  return icon;
}
