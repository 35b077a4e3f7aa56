// convertfiles: converts the files named on its command line with one profile, in a window that shows the task list,
// printing the progress and each task's result. Usage: convertfiles PROFILE OUTPUT-FOLDER FILE...

#include "controllers/loadcontroller.h"
#include "conversion/convertcontroller.h"
#include "handler/oxmconverttaskhandler.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "profiles/oxprofilemanager.h"
#include "view/oxmtaskitemview.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 4) {
        std::fputs("Usage: convertfiles PROFILE OUTPUT-FOLDER FILE...\n", stderr);
        return 2;
    }
    // Profiles are templates such as "mp4.format.xml", installed beside the program.
    OxProfileManager *profiles = OxProfileManager::instance();
    const OxProfileTemplate *profile = profiles->findTemplate(arguments.at(1) + QStringLiteral(".format.xml"));
    if (!profile) {
        std::fprintf(stderr, "No profile %s\n", qPrintable(arguments.at(1)));
        return 2;
    }

    // The handler puts a task model on the view and makes the controllers. The host owns the model, the proxy and
    // the view, and deletes them after the handler, in that order: the reverse of their declarations here.
    OxmTaskItemModel::loadIcons();
    std::unique_ptr<OxmTaskItemModel> model;
    std::unique_ptr<OxmTaskItemProxyModel> proxy;
    const auto view = std::make_unique<OxmTaskItemView>(nullptr, false);
    const auto handler = std::make_unique<OxmConvertTaskHandler>(view.get(), true, true, QStringList());
    model.reset(handler->sourceModel());
    proxy.reset(handler->proxyModel());
    handler->setProfileManager(profiles);
    // New tasks take the current profile and the output folder.
    model->setCurrentProfile(profile->url, profiles->templateCatalogName(profile->url));
    model->setTargetUrl(QDir(arguments.at(2)).absolutePath());

    ConvertController *scheduler = ConvertController::instance();
    scheduler->slotUpdateMaxTpCount(2); // conversions at once
    // Once the import has made its tasks, the checked ones are queued; nothing queued means nothing could be read.
    QObject::connect(handler->loadController(), &LoadController::loadingFinished, scheduler, [scheduler] {
        if (!scheduler->startTp() || !scheduler->hasSomeWorking())
            QCoreApplication::exit(1);
    });
    QObject::connect(scheduler, &ConvertController::tpInfoChanged, [shown = 0.0](double percent) mutable {
        if (percent > shown)
            std::printf("%5.1f %%\n", shown = percent);
    });
    QObject::connect(scheduler, qOverload<OxmTaskItem *>(&ConvertController::tpFinished), [](OxmTaskItem *task) {
        const bool done = task->status(Oxm::StatusResultRole).toInt() == Oxm::Done;
        std::printf("%s %s\n", done ? "done" : "failed", qPrintable(task->getFirstOutPutFile()));
    });
    QObject::connect(scheduler, qOverload<bool>(&ConvertController::tpFinished),
                     [](bool succeeded) { QCoreApplication::exit(succeeded ? 0 : 1); });

    QStringList files;
    for (const QString &file : arguments.mid(3))
        files.append(QDir(file).absolutePath());
    handler->loadController()->addEverything(files, true);
    view->setWindowTitle(QStringLiteral("convertfiles"));
    view->resize(900, 300);
    view->show();
    return QApplication::exec();
}
