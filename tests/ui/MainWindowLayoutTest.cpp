// SPDX-License-Identifier: GPL-3.0-or-later
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWindow>

#include "MainWindowFixture.h"

namespace {

// Checks the main window as the fixture sets it up against literal values: places, texts, colours,
// tool bar, menus, tab order, context menu and file dialogs. Controls and actions are looked up by
// object name through Child, Edit, Action and Memo1, so those names are part of what the tests
// depend on. Two tests show Edit3 themselves, because it starts hidden. The resizing test measures
// first, changes the size, lets the event loop run and only then compares, so its expectations are
// relative to the starting layout.
struct Placement {
  const char* name;
  QRect geometry;  // an empty size: the control is sized to its text
};

class MainWindowLayout : public MainWindowTest {};

TEST_F(MainWindowLayout, ControlsAtTheirPlacesInCreationOrder) {
  // The rows stand in the expected creation order, since their names become the list compared with
  // the central widget's children. A zero width or height leaves that side unchecked in the loop:
  // Memo1 has its width of 618 compared there and its height after the loop.
  const Placement placements[] = {
      {"Label1", {182, 29, 0, 0}},     {"Label2", {184, 63, 0, 0}},
      {"Label3", {344, 93, 3, 13}},    {"Image1", {0, 20, 131, 117}},
      {"Label5", {169, 98, 0, 0}},     {"Edit1", {280, 28, 345, 21}},
      {"Edit2", {280, 56, 345, 21}},   {"Button1", {280, 127, 104, 25}},
      {"Edit3", {280, 94, 345, 21}},   {"StatusBar1", {}},
      {"Memo1", {7, 163, 618, 0}},     {"ToolBar1", {}},
      {"Button2", {553, 127, 72, 25}},
  };
  QStringList order;
  // children() lists objects in the order they were added, but raising or lowering a child widget
  // moves it in that list, so either would break this comparison as well.
  for (QObject* child : form1_->centralWidget()->children()) {
    // Objects that are not widgets, such as layouts or actions, can be children too and must not
    // enter the list.
    if (child->isWidgetType()) order << child->objectName();
  }
  QStringList expected;
  for (const Placement& p : placements) {
    expected << QString::fromLatin1(p.name);
    auto* widget = Child<QWidget>(p.name);
    // Fatal, because the pointer is dereferenced in the lines that follow.
    ASSERT_NE(widget, nullptr);
    // A row written as {} equals a default QRect, which is at 0,0 with no size. A text-sized
    // control placed at exactly 0,0 would look the same and be skipped.
    if (p.geometry == QRect()) continue;  // placed by the bars' own rule
    EXPECT_EQ(widget->pos(), p.geometry.topLeft()) << p.name;
    if (p.geometry.width() > 0) {
      EXPECT_EQ(widget->width(), p.geometry.width()) << p.name;
    }
    if (p.geometry.height() > 0) {
      EXPECT_EQ(widget->height(), p.geometry.height()) << p.name;
    }
  }
  EXPECT_EQ(order, expected);
  // With its top at 163, this height puts the editor's last pixel row at 396.
  EXPECT_EQ(Child<QWidget>("Memo1")->height(), 234);
}

TEST_F(MainWindowLayout, WindowAndControlSettings) {
  EXPECT_EQ(form1_->windowTitle(), QStringLiteral("Sorvel2.2"));
  // The offscreen platform draws a frame of its own, 2 pixels wide.
  ASSERT_FALSE(form1_->windowHandle()->frameMargins().isNull());
  // Without a frame, frameGeometry() would be the same as the client geometry, which is why the
  // check before this one is fatal: the outer size would be compared with the wrong rectangle.
  EXPECT_EQ(form1_->frameGeometry().size(), QSize(808, 575)) << "the outer size";
  EXPECT_FALSE(form1_->windowIcon().isNull());
  // value(0) gives an invalid QSize for an empty list, so an icon without sizes fails the
  // comparison instead of reading out of range.
  EXPECT_EQ(form1_->windowIcon().availableSizes().value(0), QSize(32, 32));
  EXPECT_EQ(form1_->palette().color(QPalette::Window), QColor(0, 128, 128));
  EXPECT_EQ(form1_->font().family(), QStringLiteral("MS Sans Serif"));

  EXPECT_EQ(Child<QLabel>("Label1")->text(), QStringLiteral("Открыть файл:"));
  EXPECT_EQ(Child<QLabel>("Label2")->text(), QStringLiteral("Сохранить как:"));
  EXPECT_EQ(Child<QLabel>("Label5")->text(), QStringLiteral("Кодировка- 'Tab.txt'"));
  EXPECT_FALSE(Child<QLabel>("Label3")->isVisible());
  EXPECT_EQ(Child<QLabel>("Label3")->text(), QString());
  // The picture is larger than its label, 153 by 139 against 131 by 117. As contents are not
  // scaled, the label shows only part of it.
  EXPECT_EQ(Child<QLabel>("Image1")->pixmap().size(), QSize(153, 139));
  EXPECT_FALSE(Child<QLabel>("Image1")->hasScaledContents());

  EXPECT_TRUE(Edit("Edit1")->isReadOnly());
  EXPECT_EQ(Edit("Edit1")->text(), QStringLiteral("?"));
  EXPECT_FALSE(Edit("Edit2")->isReadOnly());
  EXPECT_EQ(Edit("Edit2")->text(), QStringLiteral("textout.txt"));
  EXPECT_TRUE(Edit("Edit3")->isReadOnly());
  EXPECT_FALSE(Edit("Edit3")->isVisible());
  Edit("Edit3")->show();
  EXPECT_EQ(Edit("Edit3")->text(), QStringLiteral(" a-b b-c "));
  // text() returns the caption with its ampersand, which marks the accelerator key, so these
  // comparisons cover the accelerators too.
  EXPECT_EQ(Child<QPushButton>("Button1")->text(), QStringLiteral("&Редактировать"));
  EXPECT_EQ(Child<QPushButton>("Button2")->text(), QStringLiteral("&Выход"));

  QPlainTextEdit* memo = Memo1();
  EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(memo->font().family(), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(memo->palette().color(QPalette::Text), QColor(Qt::black));

  auto* status = Child<QStatusBar>("StatusBar1");
  EXPECT_EQ(status->height(), 19);
  EXPECT_EQ(status->currentMessage(), QString());
  // QRect::bottom() is top plus height minus 1, hence the last row of the client area is its
  // height minus 1.
  EXPECT_EQ(status->geometry().bottom(), form1_->centralWidget()->height() - 1);
}

TEST_F(MainWindowLayout, ToolBarHasFiveImageOnlyButtons) {
  auto* bar = Child<QToolBar>("ToolBar1");
  EXPECT_EQ(bar->height(), 29);
  EXPECT_EQ(bar->width(), form1_->centralWidget()->width());
  // The style sheet is searched as plain text, so even a change of spacing inside rgb(...) fails
  // here.
  EXPECT_EQ(bar->styleSheet().contains(QStringLiteral("rgb(192, 192, 192)")), true);
  // Each button's object name is paired with the name of the action it must trigger. The order is
  // that of the buttons from left to right.
  const std::pair<const char*, const char*> buttons[] = {{"ToolButton1", "Cut2"},
                                                         {"ToolButton2", "Copy2"},
                                                         {"ToolButton3", "Paste2"},
                                                         {"ToolButton4", "ToolButton4Action"},
                                                         {"ToolButton5", "ToolButton5Action"}};
  // The buttons must touch without gaps: each is 23 wide, so their left edges are 0, 23, 46, 69
  // and 92.
  int left = 0;
  for (const auto& [name, action] : buttons) {
    auto* button = Child<QToolButton>(name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->defaultAction(), Action(action)) << name;
    EXPECT_EQ(button->geometry().topLeft(), QPoint(left, 2)) << name;
    EXPECT_EQ(button->width(), 23) << name;
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << name;
    // A button without a focus policy leaves the focus in the control being edited when it is
    // clicked.
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << name;
    // The tool tip event is sent by hand with the same point in local and global coordinates.
    // sendEvent() returns after the button has handled it, so the visibility can be checked at
    // once without waiting for the hover delay.
    QHelpEvent hint(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(button, &hint);
    EXPECT_FALSE(QToolTip::isVisible()) << name << " shows its hint";
    left += 23;
  }
}

TEST_F(MainWindowLayout, MenusAndActions) {
  auto* bar = Child<QMenuBar>("MainMenu1");
  // Fatal, because the next lines index both entries.
  ASSERT_EQ(bar->actions().size(), 2);
  EXPECT_EQ(bar->actions()[0]->text(), QStringLiteral("&Файл"));
  EXPECT_EQ(bar->actions()[1]->text(), QStringLiteral("&Help"));
  // Turns a menu into a list of its texts with "-" for a separator, so that one comparison covers
  // texts, order and the places of the separators.
  const auto texts = [](QMenu* menu) {
    QStringList list;
    for (QAction* a : menu->actions()) list << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return list;
  };
  EXPECT_EQ(texts(Child<QMenu>("Caption1")),
            (QStringList{"&Открыть", "Сохранить как...", "&Выход"}));
  EXPECT_EQ(texts(Child<QMenu>("Help1")), QStringList{"&About"});
  EXPECT_EQ(texts(Child<QMenu>("PopupMenuGlobal")),
            (QStringList{"Open file", "Save file as", "-", "Кодировка", "-", "Quit"}));
  for (const char* name :
       {"open1", "Saveas1", "Exit1", "About1", "Openfile1", "Savefileas1", "Kodirovka", "Quit1"}) {
    EXPECT_FALSE(Action(name)->icon().isNull()) << name;
  }
  EXPECT_EQ(Action("About1")->icon().availableSizes().value(0), QSize(32, 32));

  struct EditAction {
    const char* name;
    const char* caption;
    const char* hint;
    QKeySequence key;
  };
  for (const EditAction& a :
       {EditAction{"Cut2", "Cu&t", "Cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
        EditAction{"Copy2", "&Copy", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        EditAction{"Paste2", "&Paste", "Paste", QKeySequence(Qt::CTRL | Qt::Key_V)}}) {
    QAction* action = Action(a.name);
    EXPECT_EQ(action->text(), QString::fromLatin1(a.caption));
    EXPECT_EQ(action->toolTip(), QString::fromLatin1(a.hint));
    EXPECT_EQ(action->shortcut(), a.key);
    // property() gives an invalid QVariant for a name that is not set, and its toString() is
    // empty, so a missing category shows as a plain mismatch.
    EXPECT_EQ(action->property("category").toString(), QStringLiteral("Edit"));
    EXPECT_EQ(action->icon().availableSizes().value(0), QSize(16, 16));
  }
}

TEST_F(MainWindowLayout, TabOrder) {
  QStringList order;
  QWidget* w = Edit("Edit1");
  // The walk below skips invisible widgets, so without this Edit3 would be missing from the order.
  Edit("Edit3")->show();
  // nextInFocusChain() runs in a ring and has no end of its own, so the loop takes just as many
  // stops as there are names expected. The inner loop passes over widgets that Tab cannot reach or
  // that are hidden.
  for (int i = 0; i < 6; ++i, w = w->nextInFocusChain()) {
    while (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisible()) w = w->nextInFocusChain();
    order << w->objectName();
  }
  EXPECT_EQ(order, (QStringList{"Edit1", "Edit2", "Button1", "Edit3", "Memo1", "Button2"}));
}

TEST_F(MainWindowLayout, TallerWindowMakesOnlyTheEditorTaller) {
  QWidget* client = form1_->centralWidget();
  // Taken before the resize, as are the rectangles below. The client pointer stays the same, but
  // its height is read again later to get the new value.
  const int bottomDistance = client->height() - Memo1()->geometry().bottom();
  const QRect edit1 = Edit("Edit1")->geometry();
  const QRect memo = Memo1()->geometry();
  const QSize designed = form1_->size();
  form1_->resize(designed + QSize(0, 200));
  // Lets pending layout and resize events run before any geometry is read.
  QTest::qWait(0);
  EXPECT_EQ(Memo1()->geometry().top(), memo.top());
  EXPECT_EQ(Memo1()->height(), memo.height() + 200);
  EXPECT_EQ(Memo1()->width(), memo.width());
  EXPECT_EQ(client->height() - Memo1()->geometry().bottom(), bottomDistance);
  EXPECT_EQ(Edit("Edit1")->geometry(), edit1);
  EXPECT_EQ(Child<QStatusBar>("StatusBar1")->geometry().bottom(), client->height() - 1);

  // Back to the designed height with a width of 1000: the editor must return to exactly its first
  // rectangle, which shows that it follows the height and not the width, while the tool bar spans
  // the new width.
  form1_->resize(1000, designed.height());
  QTest::qWait(0);
  EXPECT_EQ(Memo1()->geometry(), memo);
  EXPECT_EQ(Child<QToolBar>("ToolBar1")->width(), client->width());
}

TEST_F(MainWindowLayout, EditorContextMenuIsTheGlobalOne) {
  auto* popup = Child<QMenu>("PopupMenuGlobal");
  QWidget* viewport = Memo1()->viewport();
  // In a scroll area the mouse events go to the viewport, so the event is sent there and not to
  // the editor itself.
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                          viewport->mapToGlobal(QPoint(20, 20)));
  QApplication::sendEvent(viewport, &event);
  EXPECT_TRUE(popup->isVisible());
  int menus = 0;
  // Adds 1 for each visible top-level menu. The global popup is one of them, so a total of 1
  // leaves no room for a second menu.
  for (QWidget* top : QApplication::topLevelWidgets())
    menus += top->isVisible() && qobject_cast<QMenu*>(top);
  EXPECT_EQ(menus, 1) << "the editor's own menu must not show";
  // Closes the popup so that it does not stay open when the fixture is torn down.
  popup->hide();
}

TEST_F(MainWindowLayout, FileDialogsAsConfigured) {
  auto* open = Child<QFileDialog>("OpenDialog1");
  auto* save = Child<QFileDialog>("SaveDialog1");
  // Without the native dialog the window is built of Qt widgets, which a test can find and
  // operate.
  EXPECT_TRUE(open->testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_EQ(open->acceptMode(), QFileDialog::AcceptOpen);
  EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
  // The suffix is added to a file name typed without one.
  EXPECT_EQ(save->defaultSuffix(), QStringLiteral("txt"));
  // This option turns off the dialog's own question before it returns the name of an existing
  // file.
  EXPECT_TRUE(save->testOption(QFileDialog::DontConfirmOverwrite));
  EXPECT_EQ(save->nameFilters().size(), 1);
}

}  // namespace
