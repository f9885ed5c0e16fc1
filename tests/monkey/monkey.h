#pragma once
// A seeded stream of random user actions on the main window: keys, typed and pasted texts,
// mouse clicks and drags, and presses of the two buttons. The same seed gives the same actions,
// so a failure is replayed by running again with the seed it reports.
//
// Keys and mouse events go through the window, as the window system delivers them, to whatever
// has the focus or lies under the pointer. Left out on purpose: the right mouse button and the
// menu key, whose context menu would wait for a user, and keys that close the window.

#include <QPoint>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace varnosk::ui {
class TForm1;
}  // namespace varnosk::ui
class QWidget;

namespace varnosk::monkey {

class Monkey {
  public:
    Monkey(ui::TForm1& form, quint32 seed);

    // Carries out one action; its description is kept for the reports.
    void act();

    // The last few actions, oldest first, and how many there were in all.
    QString recentActions() const;
    qint64 actionCount() const { return count_; }

  private:
    void pressKey();
    void typeCharacters();
    void pasteText();
    void enterNumber();
    void enterNumberInto(QWidget* field);
    void fillTool();
    void clickSomewhere();
    void dragSomewhere();
    void pressButton();

    void note(const QString& action);
    QWidget* randomTarget();
    QWidget* randomField();
    QPoint randomPointIn(const QWidget* target);

    ui::TForm1& form_;
    QRandomGenerator random_;
    QStringList recent_;
    qint64 count_ = 0;
};

}  // namespace varnosk::monkey
