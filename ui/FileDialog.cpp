// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileDialog.h"

#include <QEvent>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>

#include "FileDialogColumns.h"

FileDialog::FileDialog(QWidget* parent) : QFileDialog(parent) {
  setOption(QFileDialog::DontUseNativeDialog);
  auto* columns = new FileDialogColumns(this);
  setProxyModel(columns);
  if (auto* files = qobject_cast<QFileSystemModel*>(columns->sourceModel())) {
    connect(files, &QFileSystemModel::directoryLoaded, this, [this](const QString& folder) {
      if (isVisible() && folder == directory().absolutePath()) FitColumns();
    });
  }
}

QLineEdit* FileDialog::NameField() const {
  return findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Until the field has the focus the dialog rewrites it from the list's
// selection as the folder loads, which drops a selection made earlier.
void FileDialog::showEvent(QShowEvent* event) {
  QFileDialog::showEvent(event);
  if (QLineEdit* name = NameField()) {
    name->installEventFilter(this);
    if (name->hasFocus()) {
      name->selectAll();
    } else {
      selectNameOnFocus_ = true;
    }
  }
  QTimer::singleShot(0, this, &FileDialog::FitColumns);
}

bool FileDialog::eventFilter(QObject* watched, QEvent* event) {
  if (selectNameOnFocus_ && event->type() == QEvent::FocusIn && watched == NameField()) {
    selectNameOnFocus_ = false;
    NameField()->selectAll();
  }
  return QFileDialog::eventFilter(watched, event);
}

void FileDialog::FitColumns() {
  auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"));
  auto* sidebar = findChild<QListView*>(QStringLiteral("sidebar"));
  auto* splitter = findChild<QSplitter*>(QStringLiteral("splitter"));
  if (!tree || !isVisible()) return;
  QHeaderView* header = tree->header();
  const QAbstractItemView* view = tree;  // where the content's width is public
  int wanted = 0;
  for (int column = 0; column < header->count(); ++column) {
    if (header->isSectionHidden(column)) continue;
    if (column > 0) tree->resizeColumnToContents(column);  // the names keep Qt's width
    const bool last = column == header->count() - 1;
    wanted += last ? qMax(view->sizeHintForColumn(column), header->sectionSizeHint(column))
                   : header->sectionSize(column);
  }
  const int treeMissing = qMax(0, wanted - tree->viewport()->width());
  int sidebarMissing = 0;
  if (sidebar && splitter && splitter->count() == 2) {
    const QScrollBar* bar = sidebar->verticalScrollBar();
    const int sidebarWanted = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth() +
                              (bar->isVisible() ? bar->width() : 0);
    sidebarMissing = qMax(0, sidebarWanted - sidebar->width());
    // The dialog's growth goes to the list, which stretches: the sidebar takes
    // its part now.
    if (sidebarMissing > 0) {
      const QList<int> sizes = splitter->sizes();
      splitter->setSizes({sizes[0] + sidebarMissing, qMax(0, sizes[1] - sidebarMissing)});
    }
  }
  const int grow = treeMissing + sidebarMissing;
  if (grow == 0) return;
  const QRect screenRoom = screen()->availableGeometry();
  const int frame = frameGeometry().width() - width();
  const int room = screenRoom.width() - frame;
  if (width() >= room) return;
  const int grown = qMin(width() + grow, room);
  resize(grown, height());
  const int left = qMin(frameGeometry().left(), screenRoom.right() + 1 - grown - frame);
  if (left != frameGeometry().left()) move(qMax(screenRoom.left(), left), frameGeometry().top());
}
