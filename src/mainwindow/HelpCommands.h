#pragma once

#include "mainwindow/WindowCommands.h"

#include <QPoint>

#include <functional>
#include <memory>

class QMenu;
class QWidget;
class THelpWindow;

// The help: the help window with its contents and topics, the context help (F1 over a control,
// "&Direkthilfe" with Shift+F1), the short guides of the program folder's "HowTo" folder, the
// program information and the maker's web pages.
class THelpCommands : public TWindowCommands
{
    Q_OBJECT
public:
    static inline const QString kHomePage = QStringLiteral("https://www.dravonel-lumaris.de/");
    static inline const QString kUpdatePage = QStringLiteral("https://www.dravonel-lumaris.de/update/");
    static inline const QString kSupportPages = QStringLiteral("https://www.dravonel-lumaris.de/support/");
    static inline const QString kSupportMail = QStringLiteral("support@dravonel-lumaris.de");
    static constexpr int kSearchFunctionsHelpTopic = 1500;
    // Topics of the catalogue's parts that are no field.
    static constexpr int kGridHelpTopic = 11;
    static constexpr int kGroupPanelHelpTopic = 616;
    static constexpr int kTableInfoHelpTopic = 617;
    static constexpr int kHeaderEmptyHelpTopic = 618;
    static constexpr int kGroupRowHelpTopic = 619;
    // The tags of the search panel's speed buttons, their topics.
    static constexpr int kSearchButtonHelpTopic = 1519;
    static constexpr int kLockButtonHelpTopic = 1921;

    THelpCommands(TFormMain& window, ProgramCore& core);
    ~THelpCommands() override;

    void updateActions() override;

    void ActHelpContentsExecute();
    void ActHelpToSearchExecute();
    void ActHelpContextHelpExecute();
    void ActHelpAboutExecute();
    void MHelpHowToListGetData();
    void ActHelpWebHomeExecute();
    void ActHelpWebUpdateExecute();
    void ActHelpWebSupportMailExecute();
    void ActHelpWebSupportSeitenExecute();

    // Shows the topic in the help window; 0 or an unknown topic shows the contents.
    void ShowHelpTopic(int topic);
    // The same for an anchor of the help pages by its name; an empty name shows the contents.
    void ShowHelpAnchor(const QString& name);
    // The help topic of the control at that place of the screen (0: none).
    int WhatsThisGetContext(QWidget* widget, const QPoint& globalPosition) const;
    // The help window, made when first shown.
    THelpWindow& helpWindow();
    bool hasHelpWindow() const { return m_helpWindow != nullptr; }

    // How the program information is shown: a message by default.
    std::function<void()> ShowAbout;

    QAction* ActHelpContents = nullptr;
    QAction* ActHelpToSearch = nullptr;
    QAction* ActHelpContextHelp = nullptr;
    QAction* ActHelpAbout = nullptr;
    QAction* ActHelpWebHome = nullptr;
    QAction* ActHelpWebUpdate = nullptr;
    QAction* ActHelpWebSupportMail = nullptr;
    QAction* ActHelpWebSupportSeiten = nullptr;
    QMenu* MHelpHowToList = nullptr;
    QMenu* MFileInternet = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<THelpWindow> m_helpWindow;
};
