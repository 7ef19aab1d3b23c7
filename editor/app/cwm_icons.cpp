/*
 * Collects icons by walking the resource tree below kRoot, so no list of sizes or file types is
 * kept here.
 */
#include "editor/app/cwm_icons.h"

#include <QDirIterator>
#include <QFile>

namespace {
constexpr const char* kRoot = ":/hicolor/";
}

QIcon editorIcon() {
  QIcon icon;
  QDirIterator it(kRoot, {"zabedit2.png"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) icon.addFile(it.next());
  return icon;
}

std::vector<IconFileSt> associationIcons() {
  std::vector<IconFileSt> out;
  QDirIterator it(kRoot, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) continue;
    const QByteArray bytes = f.readAll();
    IconFileSt icon;
    // Cutting off the length of kRoot turns ":/hicolor/a/b.png" into "a/b.png".
    icon.relativePath = path.mid(static_cast<int>(qstrlen(kRoot))).toStdString();
    icon.bytes.assign(bytes.begin(), bytes.end());
    out.push_back(std::move(icon));
  }
  return out;
}
