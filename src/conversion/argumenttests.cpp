// The diagnostic test modes: the engine arguments of every profile template, one output per template, and the
// frame-serving scripts of the task tree. Their texts are for developers and stay untranslated.

#include "conversion/convertcontroller.h"

#include "conversion/tasklogger.h"
#include "framework/oxescape.h"
#include "framework/oxfolders.h"
#include "framework/oxmessagebox.h"
#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmconverttaskutils.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/writelog.h"
#include "output/oxmavsscriptmaker.h"
#include "profiles/oxmprofiledata.h"
#include "profiles/oxprofilemanager.h"
#include "profiles/profilekeys.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>

namespace {

// Written into the working folder, beside whoever runs the test.
constexpr QLatin1StringView ArgumentTestFile{"all-paras-normal.log"};
constexpr QLatin1StringView ArgumentTestTitle{"Test Arguments"};
constexpr QLatin1StringView UnnamedGroup{"unamed"};

bool isTemplateKey(const QString &key)
{
    return key.endsWith(Ox::TemplateSuffix);
}

// The template's file name: what follows the key's last separator.
QString templateFileName(const QString &key)
{
    const QString native = QDir::toNativeSeparators(key);
    return native.mid(native.lastIndexOf(QDir::separator()) + 1);
}

// The script path of a task in the script tests. The name comes from tags and edits, so it is made one harmless
// file-name component: the script lands in the temporary folder whatever the name holds.
QString testScriptPath(const OxmTaskItem *item)
{
    return Ox::tempPath() + QDir::separator() + Ox::escapeFileName(item->name()) + QStringLiteral(".avs");
}

} // namespace

void ConvertController::testTpDefaultArgs()
{
    QWidget *boxParent = OxmConvertTaskUtils::msgBoxParent(m_view);
    const QModelIndex current =
        m_view && m_view->selectionModel() ? m_view->selectionModel()->currentIndex() : QModelIndex();
    if (!current.isValid() || !m_model) {
        OxMessageBox::info(QStringLiteral("Please set one item as current"), ArgumentTestTitle, boxParent);
        return;
    }

    OxmTaskItem *item = m_model->getItem(current);
    item->setPrintArgsOnly(true);
    // A file that cannot be written does not stop the runs: the test is also watched in the task log.
    QFile file(ArgumentTestFile);
    [[maybe_unused]] const bool opened = file.open(QIODevice::WriteOnly | QIODevice::Truncate);

    // The map's keys come sorted, by UTF-16 code unit.
    const QStringList keys = OxProfileManager::instance(nullptr, false)->templates().keys();
    for (const QString &key : keys) {
        if (!isTemplateKey(key))
            continue;
        const QString name = templateFileName(key).chopped(Ox::TemplateSuffix.size());
        emit currentProfileChanged(key, UnnamedGroup);
        // The log keeps the entries of earlier runs; this line takes only the one this run appended.
        const qsizetype before = item->logger()->log().size();
        item->startTp();
        const QStringList log = item->logger()->log();
        const QString command = log.size() > before ? log.constLast() : QString();
        if (file.isOpen())
            file.write(QStringLiteral("[%1]%2\r\n").arg(name, command).toLocal8Bit());
    }
    file.close();
    item->setPrintArgsOnly(false);
    OxMessageBox::info(QStringLiteral("Complete!"), ArgumentTestTitle, boxParent);
}

void ConvertController::on_testMultiProfile()
{
    QModelIndex index = m_view && m_view->selectionModel() ? m_view->selectionModel()->currentIndex() : QModelIndex();
    if (index.isValid() && index.column() == 0) {
        index = index.siblingAtColumn(1);
        m_view->setCurrentIndex(index);
    }
    if (!index.isValid() || !m_model) {
        OxMessageBox box(OxMessageBox::Warning, QStringLiteral("no item is selected"), QStringLiteral("Warning"),
                         QDialogButtonBox::Ok, nullptr, QDialogButtonBox::NoButton, true);
        box.exec();
        return;
    }
    OxmTaskItem *item = m_model->getItem(index);
    if (!item->itemData())
        return;

    const OxProfileManager *manager = OxProfileManager::instance(nullptr, false);
    const QStringList hidden = manager->hidenH264ProfileFilter(manager->hiddenTemplateText());
    int filled = 0;
    for (const QString &key : manager->templates().keys()) {
        if (!isTemplateKey(key) || hidden.contains(templateFileName(key)))
            continue;
        // A task without children gets two outputs from its first addition, so the second template needs none.
        if (filled != 1)
            m_model->addProfile(index);
        const OxmTaskItem *folder = item->firstChild(ItemDefines::ProfileFolder);
        OxmTaskItem *target = (folder ? folder : item)->child(filled);
        if (!target || !target->itemData() || target->itemType() != ItemDefines::OutputProfile) {
            OXM_LOG_POINT();
            continue;
        }
        OxmProfileData &profile = target->itemData()->profile();
        profile.setUrl(key);
        profile.setGroup(manager->templateCatalogName(key));
        profile.m_params.clear();
        m_model->fillProfileData(target, false, 2);
        // Storing the name also makes it the output's file name.
        target->itemData()->setPropValue(Prop::Name, target->data(QString(ColumnKey::Name)));
        ++filled;
    }
}

void ConvertController::on_testTpUseAVS()
{
    if (m_model) {
        m_model->rootItem()->forEachDescendantByLevel([this](OxmTaskItem *item) {
            if (item->useAVSScript()) {
                if (item->itemData())
                    item->itemData()->setPropValue(Prop::AvsScriptFile, testScriptPath(item));
            } else {
                m_model->setData(m_model->indexOf(item), Qt::Unchecked, Qt::CheckStateRole);
            }
            return true;
        });
    }
    startSelectedTasks();
}

void ConvertController::on_testTpCreateAVS()
{
    if (!m_model)
        return;
    m_model->rootItem()->forEachDescendantByLevel([](OxmTaskItem *item) {
        if (!item->useAVSScript())
            return true;
        const bool isOutput = item->itemType() == ItemDefines::OutputProfile;
        const OxmTaskItem *source = isOutput ? item->Convertabledata_root() : item;
        if (source) {
            OxmAvsScriptMaker maker;
            maker.makeAVSScriptForConvert(testScriptPath(item), source, isOutput ? item : nullptr);
        }
        return true;
    });
}
