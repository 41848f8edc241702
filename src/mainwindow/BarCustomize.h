#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

#include <functional>

class QCheckBox;
class QListWidget;
class QPushButton;

// The customising window of the bars and local menus: the bars and menus at the left (a bar's check
// mark shows it), at the right the commands of the one chosen — its items checked in their order,
// then every other command — which the user checks, orders and separates. "Große Symbole" is the
// size of the bars' symbols.
class TFormBarCustomize : public QDialog
{
    Q_OBJECT
public:
    static inline const QString kSeparator = QStringLiteral("|");

    struct Bar
    {
        QString name;
        QString title;
        QStringList items;
        bool visible = true;
        bool canHide = true; // a bar that can be hidden; the main menu and local menus cannot
    };
    struct Item
    {
        QString name;
        QString caption;
        QString category;
    };

    TFormBarCustomize(QList<Bar> bars, QList<Item> items, bool largeImages, QWidget* parent = nullptr);

    void selectBar(const QString& name);
    // The bars and menus as the user left them.
    QList<Bar> bars();
    bool largeImages() const;

    std::function<void(int topic)> HelpHandler;

    QListWidget* ListBars = nullptr;
    QListWidget* ListItems = nullptr;
    QCheckBox* CBLargeImages = nullptr;
    QPushButton* BtnUp = nullptr;
    QPushButton* BtnDown = nullptr;
    QPushButton* BtnSeparator = nullptr;
    QPushButton* BtnOk = nullptr;
    QPushButton* BtnCancel = nullptr;
    QPushButton* BtnHelp = nullptr;

private:
    void showItems(int bar);
    void takeItems();
    void move(int by);

    QList<Bar> m_bars;
    QList<Item> m_items;
    int m_current = -1;
};
