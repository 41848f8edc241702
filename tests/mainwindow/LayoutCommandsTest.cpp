#include "mainwindow/LayoutCommands.h"
#include "TestEnvironment.h"
#include "archive/ArchiveSchema.h"
#include "archive/DataMod.h"
#include "layoutdesigner/LayoutDesigner.h"
#include "mainwindow/Deskmain.h"
#include "mainwindow/DocumentEditCommands.h"
#include "mainwindow/SearchPanel.h"
#include "platform/Dialogs.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/db/SqlConnection.h"
#include "programcore/ProgramCore.h"
#include "properties/DBEdit.h"
#include "properties/LayoutBuilder.h"
#include "properties/LayoutModel.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QTimer>

namespace {

// The program with an archive of two documents open and the shipped layout in use.
class LayoutCommandsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const QString common = TestEnv::home() + QStringLiteral("common/");
        archive = TestEnv::home() + QStringLiteral("A.dva");
        {
            TDModul maker({TestEnv::programFolder(), common, QString(), QString(), &dialogs});
            ArchiveSchema(maker).CreateArchive(archive);
            SqlConnection db;
            db.open(archive);
            db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (1, '.txt', 'Brief')"));
            db.execute(QStringLiteral("INSERT INTO DOCUMENT (DOCID, APPLNAME, NAME) VALUES (2, '.pdf', 'Rechnung')"));
        }
        {
            RegistryHives hives(settingsFolder());
            const QString key = QStringLiteral("SOFTWARE\\Wendrich\\Dravonel Lumaris\\Settings");
            hives.machine().writeString(key, QStringLiteral("CommonFilesPath"), common);
            hives.user().writeString(key, QStringLiteral("LastOpenedDocDB"), archive);
            ASSERT_TRUE(hives.flush());
        }
        shippedLayout = TestEnv::readFile(TestEnv::programFolder() + QStringLiteral("default.lay"));
        core = std::make_unique<ProgramCore>(
            TestEnv::programFolder(), settingsFolder(), dialogs, QStringLiteral("anna"), QStringLiteral("PC1"));
        window = std::make_unique<TFormMain>(*core);
        window->resize(900, 500);
        window->show();
        ASSERT_TRUE(TestEnv::waitUntil([&] { return window->windowTitle().contains(QLatin1String(" @ ")); }));
        dialogs.clear();
    }

    void TearDown() override
    {
        window.reset();
        core.reset();
        // The shipped layout in the program folder is never written.
        EXPECT_EQ(TestEnv::readFile(TestEnv::programFolder() + QStringLiteral("default.lay")), shippedLayout);
    }

    QString settingsFolder() const { return TestEnv::home() + QStringLiteral("settings/"); }
    QString layoutsFolder() const { return TestEnv::home() + QStringLiteral("common/Layouts/"); }
    TDModul& dm() { return core->dm(); }
    TLayoutCommands& layout() { return window->layoutCommands(); }
    TFormLayoutDesigner* designer() { return layout().LayoutDesigner(); }
    // The element of the area for the field, of the type.
    static QWidget* element(QWidget* area, const QString& field, int type)
    {
        for (QWidget* widget : LayoutElements(area)) {
            if (ElementType(widget) != type)
                continue;
            const auto* edit = qobject_cast<QLineEdit*>(widget);
            if (ElementField(widget) == field || (edit && edit->text() == field))
                return widget;
        }
        return nullptr;
    }
    void choose(const QString& name)
    {
        QComboBox* selector = layout().MOptSelectLayout;
        layout().MOptSelectLayoutDropDown();
        const int index = selector->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        selector->setCurrentIndex(index);
        layout().MOptSelectLayoutChange();
    }
    // A picture of the designer over the window, as a user sees them.
    void screenshot(QWidget* owner, const QString& name)
    {
        const QString folder = qEnvironmentVariable("DOXAREL_SCREENSHOT_DIR");
        if (folder.isEmpty())
            return;
        const QRect ownerFrame = owner->geometry();
        const QRect designerFrame = designer()->geometry();
        const QRect all = ownerFrame.united(designerFrame);
        QPixmap picture(all.size());
        picture.fill(QColor(60, 60, 60));
        QPainter painter(&picture);
        painter.drawPixmap(ownerFrame.topLeft() - all.topLeft(), owner->grab());
        painter.drawPixmap(designerFrame.topLeft() - all.topLeft(), designer()->grab());
        painter.end();
        picture.save(folder + QLatin1Char('/') + name);
    }

    QString archive;
    QByteArray shippedLayout;
    ScriptedDialogs dialogs;
    std::unique_ptr<ProgramCore> core;
    std::unique_ptr<TFormMain> window;
};

} // namespace

TEST_F(LayoutCommandsTest, TheSearchFieldsAreDesignedAndShownAtOnce)
{
    QAction* command = layout().ActOptionsLayout_SearchFields;
    EXPECT_EQ(command->text(), "Primäre Suchfelder");
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    ASSERT_NE(designer(), nullptr);
    ASSERT_TRUE(layout().IsLayoutDesignerOpen());
    EXPECT_FALSE(command->isEnabled());
    TSearchPanel* panel = window->searchPanel();
    // While the designer is open, changes start no search.
    panel->SetPermanent(true);
    panel->SearchFieldChange();
    EXPECT_FALSE(panel->SuchTimer->isActive());

    QWidget* name = element(panel, "NAME", 10);
    ASSERT_NE(name, nullptr);
    const QString key = name->objectName();
    IniFile shipped(TestEnv::programFolder() + "default.lay");
    ASSERT_TRUE(shipped.load());
    const QString before = shipped.value(VxLayout::kSearchFieldsSection, key);
    designer()->Select(name);
    designer()->EditLeft->setText("100");
    Q_EMIT designer()->EditLeft->editingFinished();
    screenshot(window.get(), QStringLiteral("layout-designer-search-panel.png"));
    ASSERT_TRUE(designer()->BtnOkClick());
    EXPECT_FALSE(layout().IsLayoutDesignerOpen());

    // The shipped layout was copied to the user's layouts folder, which took the change.
    const QString file = layoutsFolder() + "layout.lay";
    EXPECT_EQ(dm().Settings.FormLayoutCfg.LayoutFile, file);
    IniFile saved(file);
    ASSERT_TRUE(saved.load());
    EXPECT_TRUE(saved.value(VxLayout::kSearchFieldsSection, key).startsWith("TEdit,10,100,"));
    EXPECT_EQ(saved.value(VxLayout::kPixelsPerInchSection, VxLayout::kSearchFieldsSection),
        QString::number(panel->logicalDpiX()));
    IniFile backup(layoutsFolder() + "layout.~lay");
    ASSERT_TRUE(backup.load());
    EXPECT_EQ(backup.value(VxLayout::kSearchFieldsSection, key), before);
    // The panel shows the change, and searches again.
    QWidget* rebuilt = element(panel, "NAME", 10);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->x(), 100);
    EXPECT_FALSE(qobject_cast<QLineEdit*>(rebuilt)->isReadOnly());
    panel->SearchFieldChange();
    EXPECT_TRUE(panel->SuchTimer->isActive());
    EXPECT_TRUE(command->isEnabled());
}
