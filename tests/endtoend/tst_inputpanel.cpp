// The window's input panel over a real session: it refills for the settled selection and locks while a run goes,
// keeps an open popup across progress, hands a picked track to the converted file, and the log and information
// windows' actions follow their closing and the quit state.

#include "hostsession.h"
#include "mainwindow.h"
#include "windowsession.h"

#include "controllers/editcontroller.h"
#include "controllers/loadcontroller.h"
#include "controllers/profilecontroller.h"
#include "conversion/convertcontroller.h"
#include "conversion/oxmtaskinfowindow.h"
#include "conversion/oxmtasklogwindow.h"
#include "conversion/tasklogger.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectitemdata.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxfiledialog.h"
#include "framework/oxmessagebox.h"
#include "framework/oxpref.h"
#include "handler/handlerkeys.h"
#include "handler/inputrows.h"
#include "handler/oxmcheckcombobox.h"
#include "handler/oxmconverttaskhandler.h"
#include "handler/oxminputframe.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/converttaskproductinfo.h"
#include "items/oxmglobal.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "items/oxmtaskitemproxymodel.h"
#include "profiles/oxmprofiledata.h"
#include "profiles/oxprofilepropertypanel.h"
#include "profiles/profilekeys.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/pageshots.h"
#include "support/sandbox.h"
#include "view/oxmdvdcoverframe.h"
#include "view/oxmtaskitemview.h"

#include "effectform.h"
#include "subtitleform.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {

constexpr int RunTimeoutMs = 120'000;
constexpr int ImportTimeoutMs = 30'000;
// The tones of a clip's two tracks: the output's pitch tells which one it carries.
constexpr int FirstTone = 440;
constexpr int SecondTone = 880;

QAction *actionNamed(QWidget *window, const QString &text)
{
    for (QAction *action : window->findChildren<QAction *>()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

class TestInputPanel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    // First: the windows as they were made at start-up.
    void theWindowsActionsFollowTheirClosing();
    void thePanelRefillsForTheSelectionAndLocksDuringARun();
    void anOpenPopupStaysOpenAcrossProgress();
    void eachSourceRefillsThePanelOncePerBurst();
    void aPickReachesTheProfilePanel();
    void theSecondTrackPickedReachesTheOutput();
    void bothAudioFormsAreShown();
    void anAddedSubtitleFileIsOfferedAtOnce();
    void theDvdSettingsFollowTheCurrentTitle();
    void customizeOpensTheEffectFormAtTheSound();
    void aDiscsRowShowsItsPanelInPlaceOfThePlayer();
    void eachAddDialogOpensWhereItLastImportedFrom();
    void theRipperCustomizesTheSubtitlesStyle();
    // Last: it closes the window.
    void closingStoresWhichWindowsWereOpen();

private:
    OxmTaskItemModel *model() const { return m_session->model(); }
    OxmTaskItem *topTask(int row) const { return model()->getItem(model()->index(row, 0)); }
    QComboBox *audioCombo() const;
    OxmCheckComboBox *checkCombo() const;
    QComboBox *subtitleCombo() const { return m_window->findChild<QComboBox *>(QStringLiteral("subtitleCombo")); }
    QString makeTwoTrackClip(const QString &name, double seconds);
    void import(const QStringList &files);
    void selectTasks(const QList<OxmTaskItem *> &tasks);
    void convertAll();

    WindowSession m_hosted;
    std::unique_ptr<HostSession> &m_session = m_hosted.session;
    std::unique_ptr<MainWindow> &m_window = m_hosted.window;
    QString m_mediaFolder;
    QString m_outputFolder;
};

void TestInputPanel::initTestCase()
{
    OxPref::setValue(HandlerPref::LogWindowVisible, false);
    OxPref::setValue(HandlerPref::InfoWindowVisible, true);
    m_mediaFolder = Test::makeFolder();
    m_outputFolder = Test::makeFolder();
    m_hosted.open(m_outputFolder, {1100, 640});
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestInputPanel::cleanupTestCase()
{
    m_hosted.close();
}

void TestInputPanel::cleanup()
{
    QVERIFY(WindowSession::emptyList(model(), RunTimeoutMs));
    OxMessageBox::setAnswerHook({});
    // A notice of a finished run takes the focus when it slides in, which would close a popup.
    WindowSession::closeNotices();
}

QComboBox *TestInputPanel::audioCombo() const
{
    for (QComboBox *combo : m_window->findChild<QFrame *>(QStringLiteral("audioFrame"))->findChildren<QComboBox *>()) {
        if (!qobject_cast<OxmCheckComboBox *>(combo))
            return combo;
    }
    return nullptr;
}

OxmCheckComboBox *TestInputPanel::checkCombo() const
{
    return m_window->findChild<QFrame *>(QStringLiteral("audioFrame"))->findChild<OxmCheckComboBox *>();
}

QString TestInputPanel::makeTwoTrackClip(const QString &name, double seconds)
{
    Test::ClipRecipe recipe;
    recipe.seconds = seconds;
    recipe.size = {160, 120};
    recipe.audio = {{FirstTone, QStringLiteral("eng")}, {SecondTone, QStringLiteral("fre")}};
    recipe.subtitles = {QStringLiteral("eng")};
    return Test::makeClip(m_mediaFolder + u'/' + name, recipe);
}

void TestInputPanel::import(const QStringList &files)
{
    QSignalSpy imports(m_session->loadController(), &LoadController::loadingFinished);
    m_session->importPaths(files);
    QVERIFY(imports.wait(ImportTimeoutMs));
}

void TestInputPanel::selectTasks(const QList<OxmTaskItem *> &tasks)
{
    m_hosted.selectTasks(tasks);
}

void TestInputPanel::convertAll()
{
    QSignalSpy sessionEnds(ConvertController::instance(), qOverload<bool>(&ConvertController::tpFinished));
    QTRY_VERIFY(m_window->action(MainWindow::Start)->isEnabled());
    m_window->action(MainWindow::Start)->trigger();
    QVERIFY(sessionEnds.wait(RunTimeoutMs));
    QVERIFY(sessionEnds.first().first().toBool());
}

void TestInputPanel::thePanelRefillsForTheSelectionAndLocksDuringARun()
{
    import({makeTwoTrackClip(QStringLiteral("refill-a.mkv"), 20.0),
            makeTwoTrackClip(QStringLiteral("refill-b.mkv"), 1.0)});
    QCOMPARE(model()->rowCount(), 2);
    QComboBox *audio = audioCombo();
    selectTasks({topTask(0)});
    QTRY_COMPARE(WindowSession::trackRows(audio).size(), 2);
    QVERIFY(audio->isEnabled());
    QVERIFY(subtitleCombo()->isEnabled());
    QVERIFY(subtitleCombo()->count() > 1);
    // A file is no DVD title: nothing to set for its reader.
    QVERIFY(!actionNamed(m_window.get(), QStringLiteral("DVD Settings..."))->isEnabled());

    // Several tasks: the rows they share, locked, with the automatic choice shown.
    selectTasks({topTask(0), topTask(1)});
    QTRY_VERIFY(!audio->isEnabled());
    QCOMPARE(audio->currentData(Qt::UserRole).toString(), InputRow::Auto);

    // A run locks the panel of its task until it ends.
    model()->setData(model()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    selectTasks({topTask(0)});
    QTRY_VERIFY(audio->isEnabled());
    QSignalSpy started(ConvertController::instance(), &ConvertController::tpStarted);
    QTRY_VERIFY(m_window->action(MainWindow::Start)->isEnabled());
    m_window->action(MainWindow::Start)->trigger();
    QVERIFY(started.count() > 0 || started.wait(RunTimeoutMs));
    QTRY_VERIFY(!audio->isEnabled());
    QVERIFY(!subtitleCombo()->isEnabled());

    OxMessageBox::setAnswerHook([](const OxMessageBox &) { return QDialogButtonBox::Yes; });
    QSignalSpy finished(ConvertController::instance(), qOverload<OxmTaskItem *>(&ConvertController::tpFinished));
    m_window->action(MainWindow::Stop)->trigger();
    QVERIFY(finished.count() > 0 || finished.wait(RunTimeoutMs));
    QTRY_VERIFY(audio->isEnabled());
}

void TestInputPanel::anOpenPopupStaysOpenAcrossProgress()
{
    import({makeTwoTrackClip(QStringLiteral("popup.mkv"), 1.0)});
    selectTasks({topTask(0)});
    QComboBox *audio = audioCombo();
    QTRY_COMPARE(WindowSession::trackRows(audio).size(), 2);
    audio->showPopup();
    QTRY_VERIFY(audio->view()->isVisible());
    // Progress and model changes do not refill the panel: a refill would close the popup under the pointer.
    emit ConvertController::instance()->tpInfoChanged(50.0);
    model()->emitDataChanged(model()->index(0, 0), model()->index(0, model()->columnCount() - 1));
    emit m_session->view()->notfifySelectionChangedForUI();
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    QVERIFY(audio->view()->isVisible());

    // Another task of a batch starting asks for a refill: it waits until the user has closed the popup.
    const int chosen = audio->currentIndex();
    const int other = WindowSession::trackRows(audio).at(1);
    QVERIFY(chosen != other);
    {
        const QSignalBlocker quiet(audio);
        audio->setCurrentIndex(other);
    }
    emit ConvertController::instance()->tpStarted(topTask(0));
    QTest::qWait(300);
    QVERIFY(audio->view()->isVisible());
    QCOMPARE(audio->currentIndex(), other);
    audio->hidePopup();
    QTRY_COMPARE(audio->currentIndex(), chosen);
}

// A refill shows the task's own choice again, whatever the combo showed: each source brings the panel back in step,
// and a burst of requests fills it once.
void TestInputPanel::eachSourceRefillsThePanelOncePerBurst()
{
    import({makeTwoTrackClip(QStringLiteral("sources.mkv"), 1.0)});
    selectTasks({topTask(0)});
    QComboBox *audio = audioCombo();
    QTRY_COMPARE(WindowSession::trackRows(audio).size(), 2);
    const int chosen = audio->currentIndex();
    const int other = WindowSession::trackRows(audio).at(1);
    QVERIFY(chosen != other);
    QSignalSpy filled(audio->model(), &QAbstractItemModel::rowsInserted);
    m_session->handler()->refreshSelectItems();
    const qsizetype rowsOfOneFill = filled.count();
    QVERIFY(rowsOfOneFill > 0);

    OxmConvertTaskHandler *handler = m_session->handler();
    ConvertController *scheduler = ConvertController::instance();
    const struct
    {
        const char *source;
        std::function<void()> emitIt;
    } sources[] = {
        {"the settled selection", [this] { emit m_session->view()->selectionItemChanged(1); }},
        {"a profile for the preview", [handler] { emit handler->profileController()->playerProfileShouldChanged(); }},
        {"changed effects", [this, handler] { emit handler->editController()->effectChanged(topTask(0)); }},
        {"a run started", [this, scheduler] { emit scheduler->tpStarted(topTask(0)); }},
        {"a run ended", [this, scheduler] { emit scheduler->tpFinished(topTask(0)); }},
    };
    for (const auto &[source, emitIt] : sources) {
        {
            const QSignalBlocker quiet(audio);
            audio->setCurrentIndex(other);
        }
        filled.clear();
        for (int burst = 0; burst < 3; ++burst)
            emitIt();
        QTRY_VERIFY2_WITH_TIMEOUT(audio->currentIndex() == chosen, source, 1000);
        QCoreApplication::processEvents();
        QVERIFY2(filled.count() == rowsOfOneFill, source);
    }
}

// The profile panel answers the library's later requests with what it shows: after a pick it shows the tasks'
// profiles again, so that a silenced task stays silent.
void TestInputPanel::aPickReachesTheProfilePanel()
{
    import({makeTwoTrackClip(QStringLiteral("panel.mkv"), 1.0)});
    selectTasks({topTask(0)});
    QComboBox *audio = audioCombo();
    QTRY_COMPARE(WindowSession::trackRows(audio).size(), 2);
    const int none = audio->findData(InputRow::None, Qt::UserRole);
    QVERIFY(none >= 0);
    audio->setCurrentIndex(none);
    OxmProfileData &profile = topTask(0)->itemData()->profile();
    QVERIFY(profile.param(Param::NoAudio).toBool());

    OxmProfileData asked(profile.url(), QString());
    m_window->profilePanel()->getProfileData(asked);
    QVERIFY(asked.param(Param::NoAudio).toBool());
}

void TestInputPanel::theSecondTrackPickedReachesTheOutput()
{
    import({makeTwoTrackClip(QStringLiteral("second.mkv"), 2.0)});
    selectTasks({topTask(0)});
    QComboBox *audio = audioCombo();
    QTRY_COMPARE(WindowSession::trackRows(audio).size(), 2);
    // A pick as the popup makes it.
    const int second = WindowSession::trackRows(audio).at(1);
    audio->setCurrentIndex(second);
    QCOMPARE(audio->currentIndex(), second);
    convertAll();

    const QString output = m_outputFolder + QStringLiteral("/second.mp4");
    const Test::MediaFacts facts = Test::mediaFacts(output);
    QCOMPARE(facts.streams.count(QStringLiteral("audio")), 1);
    const double pitch = Test::pitchAt(output, 1.0);
    QVERIFY2(qAbs(pitch - SecondTone) < 40, qPrintable(QString::number(pitch)));
}

void TestInputPanel::bothAudioFormsAreShown()
{
    import({makeTwoTrackClip(QStringLiteral("forms.mkv"), 1.0)});
    selectTasks({topTask(0)});
    QTRY_COMPARE(WindowSession::trackRows(audioCombo()).size(), 2);
    QVERIFY(audioCombo()->isVisible());
    QVERIFY(!checkCombo()->isVisible());
    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("input-plain")));

    // Bound for MKV, one task takes several tracks at once.
    QString url;
    QString group;
    model()->getCurrentProfile(url, group);
    const QString mkv = HostSession::profileUrl(QStringLiteral("mkv"));
    model()->setCurrentProfile(mkv, group);
    import({makeTwoTrackClip(QStringLiteral("forms-mkv.mkv"), 1.0)});
    model()->setCurrentProfile(url, group);
    QCOMPARE(model()->rowCount(), 2);
    selectTasks({topTask(1)});
    QTRY_VERIFY(checkCombo()->isVisible());
    QVERIFY(!audioCombo()->isVisible());
    QCOMPARE(WindowSession::trackRows(checkCombo()).size(), 2);
    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("input-checked")));
    OxmCheckComboBox *checked = checkCombo();
    checked->showPopup();
    QTRY_VERIFY(checked->view()->isVisible());
    QVERIFY(PageShots::keep(checked->view()->window(), QStringLiteral("input-checked-popup")));

    // "None" leaves the marks in the combo: the window's refill takes them away while the popup stays open.
    QVERIFY(!checked->checkedItems().isEmpty());
    const int none = checked->findData(InputRow::None, Qt::UserRole);
    QVERIFY(none >= 0);
    QAbstractItemView *rows = checked->view();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualRect(rows->model()->index(none, 0)).center());
    QTRY_VERIFY(checked->checkedItems().isEmpty());
    QVERIFY(rows->isVisible());
    checked->hidePopup();
}

void TestInputPanel::anAddedSubtitleFileIsOfferedAtOnce()
{
    // A file is added to the selected tasks: without a selection nobody is asked for one.
    QAction *addSubtitle = actionNamed(m_window.get(), QStringLiteral("Add Subtitle File..."));
    QAction *addAudio = actionNamed(m_window.get(), QStringLiteral("Add Audio File..."));
    QVERIFY(!addSubtitle->isEnabled() && !addAudio->isEnabled());
    import({makeTwoTrackClip(QStringLiteral("added.mkv"), 1.0)});
    selectTasks({topTask(0)});
    QVERIFY(addSubtitle->isEnabled() && addAudio->isEnabled());
    const int rowsBefore = subtitleCombo()->count();
    const QString file = Test::makeSubtitle(m_mediaFolder + QStringLiteral("/added-lines.srt"));
    OxFileDialog::setAnswerHook([file](const OxFileDialog::Request &) { return QStringList{file}; });
    addSubtitle->trigger();
    OxFileDialog::setAnswerHook({});
    QCOMPARE(subtitleCombo()->count(), rowsBefore + 1);
    QVERIFY2(subtitleCombo()->currentText().contains(QStringLiteral("added-lines")),
             qPrintable(subtitleCombo()->currentText()));
}

void TestInputPanel::theDvdSettingsFollowTheCurrentTitle()
{
    QAction *settings = actionNamed(m_window.get(), QStringLiteral("DVD Settings..."));
    const QString dvd = Test::makeDvdFolder(m_mediaFolder + QStringLiteral("/MOVIE"));
    QSignalSpy imports(m_session->loadController(), &LoadController::loadingFinished);
    m_session->loadController()->addDVDFolder(dvd);
    QVERIFY(imports.wait(ImportTimeoutMs));
    QCOMPARE(model()->rowCount(), 1);
    OxmTaskItem *title = topTask(0)->child(0);
    QVERIFY(title);

    OxmTaskItemView *view = m_session->view();
    const auto shown = [this](const OxmTaskItem *task) {
        return m_session->handler()->proxyModel()->mapFromSource(model()->indexOf(task));
    };
    view->setCurrentIndex(shown(topTask(0)));
    QVERIFY(!settings->isEnabled());
    view->setCurrentIndex(shown(title));
    QVERIFY(settings->isEnabled());

    // The title's settings open as a modal dialog over the window.
    QString opened;
    QTimer::singleShot(0, this, [&opened] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            opened = QString::fromLatin1(dialog->metaObject()->className());
            dialog->close();
        }
    });
    settings->trigger();
    QCOMPARE(opened, QStringLiteral("OxmDVDSettingDialog"));

    model()->removeRows(0, model()->rowCount());
    QVERIFY(!settings->isEnabled());
}

// "Customize..." among the sound tracks opens the task's sound in the effect form; the combo stays on the task's own
// track.
void TestInputPanel::customizeOpensTheEffectFormAtTheSound()
{
    import({makeTwoTrackClip(QStringLiteral("customized.mkv"), 1.0)});
    OxmTaskItem *task = topTask(0);
    selectTasks({task});
    QComboBox *audio = m_session->handler()->inputFrame()->audioComboBox();
    QVERIFY(audio);
    QString opened;
    QString category;
    QTimer::singleShot(0, this, [&] {
        if (auto *form = qobject_cast<EffectForm *>(QApplication::activeModalWidget())) {
            opened = QStringLiteral("EffectForm");
            category = form->findChild<QComboBox *>()->currentData().toString();
            form->reject();
        }
    });
    const int audioBefore = audio->currentIndex();
    audio->setCurrentIndex(audio->findData(QString(InputRow::UserDefine), Qt::UserRole));
    QCOMPARE(opened, QStringLiteral("EffectForm"));
    QCOMPARE(category, QString(EffectCategory::AudioFadeInOut));
    QCOMPARE(audio->currentIndex(), audioBefore);
}

// The ripper offers "Customize..." among the subtitles of a disc's title: it opens the chosen subtitle's style, and
// what the person sets there is the subtitle's own. The product stays a ripper for the rest of this test run.
void TestInputPanel::theRipperCustomizesTheSubtitlesStyle()
{
    ConvertTaskProductInfo::instance()->setDVDRipper();
    const QString dvd = Test::makeDvdFolder(m_mediaFolder + QStringLiteral("/STYLED"));
    QSignalSpy imports(m_session->loadController(), &LoadController::loadingFinished);
    m_session->loadController()->addDVDFolder(dvd);
    QVERIFY(imports.wait(ImportTimeoutMs));
    OxmTaskItem *title = topTask(0)->child(0);
    QVERIFY(title);
    selectTasks({title});
    QComboBox *subtitle = subtitleCombo();
    const QList<int> subtitles = WindowSession::trackRows(subtitle);
    QVERIFY(subtitles.size() >= 2);
    subtitle->setCurrentIndex(subtitles.at(1));
    QCoreApplication::processEvents();

    QString opened;
    int sizeShown = 0;
    QTimer::singleShot(0, this, [&] {
        if (auto *form = qobject_cast<SubtitleForm *>(QApplication::activeModalWidget())) {
            opened = QStringLiteral("SubtitleForm");
            sizeShown = form->sizeBox()->value();
            form->sizeBox()->setValue(40);
            for (QSpinBox *box : form->findChildren<QSpinBox *>()) {
                if (box->suffix().contains(u'%'))
                    box->setValue(40);
            }
            form->accept();
        }
    });
    const int chosenRow = subtitle->currentIndex();
    subtitle->setCurrentIndex(subtitle->findData(QString(InputRow::UserDefine), Qt::UserRole));
    QCOMPARE(opened, QStringLiteral("SubtitleForm"));
    QCOMPARE(subtitle->currentIndex(), chosenRow);
    const OxEffectItemData *chosen = title->itemData()->effectData()->getSelectItem(EffectCategory::Subtitle);
    QVERIFY(chosen);
    // A subtitle never styled opens at every subtitle's default; only the size changed, so the disc's own colours stay.
    QCOMPARE(sizeShown, OxEffectModel::defaultValue(EffectKey::SubFontSize, EffectCategory::Subtitle).toInt());
    QCOMPARE(chosen->data(EffectKey::SubFontSize).toInt(), 40);
    QVERIFY(chosen->data(EffectKey::SubFontSizeEditedByUser).toBool());
    QVERIFY(!chosen->data(EffectKey::FontStyleUseDefault).isValid()
            || chosen->data(EffectKey::FontStyleUseDefault).toBool());
    // The disc's reader draws the subtitle at the transparency set; its colours stay the disc's.
    const QStringList options = title->dvdInputParams(true, false, false);
    const qsizetype transparency = options.indexOf(QStringLiteral("-subTrans"));
    QVERIFY(transparency >= 0 && transparency + 1 < options.size());
    QCOMPARE(options.at(transparency + 1), QStringLiteral("40"));
    QCOMPARE(options.at(options.indexOf(QStringLiteral("-sub_font_color")) + 1), QStringLiteral("-1"));
}

// A disc's own row shows the disc's panel where the player stands, and its button opens the information window; a
// title of the disc brings the player back.
void TestInputPanel::aDiscsRowShowsItsPanelInPlaceOfThePlayer()
{
    const QString dvd = Test::makeDvdFolder(m_mediaFolder + QStringLiteral("/PANEL"));
    QSignalSpy imports(m_session->loadController(), &LoadController::loadingFinished);
    m_session->loadController()->addDVDFolder(dvd);
    QVERIFY(imports.wait(ImportTimeoutMs));
    OxmTaskItem *disc = topTask(0);
    QVERIFY(disc && ItemDefines::isDvdRoot(disc->itemType()));
    auto *place = m_window->findChild<QStackedWidget *>(QStringLiteral("playerPlace"));
    QVERIFY(place);

    selectTasks({disc});
    auto *panel = qobject_cast<OxmCoverFrame *>(place->currentWidget());
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    OxmConvertTaskHandler *handler = m_session->handler();
    handler->popTaskInfoWindow(m_window.get(), false, false);
    panel->findChild<QToolButton *>(QStringLiteral("clip_showdetail_Button"))->click();
    QVERIFY(handler->isInfoWindowVisible());
    QVERIFY(actionNamed(m_window.get(), QStringLiteral("Task &Information"))->isChecked());
    QVERIFY(PageShots::keep(m_window.get(), QStringLiteral("window-disc-panel")));

    selectTasks({disc->child(0)});
    QCOMPARE(place->currentWidget()->objectName(), QStringLiteral("player"));
}

// Each Add dialog keeps its own folder: where the files it last imported lie, and the folder that holds the last
// folder it imported.
void TestInputPanel::eachAddDialogOpensWhereItLastImportedFrom()
{
    const QString clips = Test::makeFolder();
    const QString clip = Test::makeClip(clips + QStringLiteral("/kept.mp4"));
    QStringList asked;
    QStringList answer;
    OxFileDialog::setAnswerHook([&](const OxFileDialog::Request &request) {
        asked.append(request.folder);
        return answer;
    });
    const auto run = [&](MainWindow::Command dialog, const QStringList &picked) {
        answer = picked;
        QSignalSpy imports(m_session->loadController(), &LoadController::loadingFinished);
        m_window->action(dialog)->trigger();
        if (!picked.isEmpty())
            QVERIFY(imports.wait(ImportTimeoutMs));
    };
    run(MainWindow::AddFiles, {clip});
    run(MainWindow::AddFiles, {});
    run(MainWindow::AddDvdImage, {});
    const QString dvd = Test::makeDvdFolder(m_mediaFolder + QStringLiteral("/discs/FOLDER"));
    run(MainWindow::AddDvdFolder, {dvd});
    run(MainWindow::AddDvdFolder, {});
    run(MainWindow::AddFiles, {});
    OxFileDialog::setAnswerHook({});
    QCOMPARE(asked.size(), 6);
    QCOMPARE(asked.at(1), QFileInfo(clips).absoluteFilePath());
    QVERIFY(asked.at(2) != asked.at(1));
    QCOMPARE(asked.at(4), QFileInfo(m_mediaFolder + QStringLiteral("/discs")).absoluteFilePath());
    QCOMPARE(asked.at(5), asked.at(1));
}

void TestInputPanel::theWindowsActionsFollowTheirClosing()
{
    OxmConvertTaskHandler *handler = m_session->handler();
    QAction *log = actionNamed(m_window.get(), QStringLiteral("Task &Log"));
    QAction *info = actionNamed(m_window.get(), QStringLiteral("Task &Information"));
    QVERIFY(log && info);
    // Made at start-up with their stored visibility.
    QVERIFY(handler->logWindow() && handler->infoWindow());
    QVERIFY(!log->isChecked());
    QVERIFY(info->isChecked());
    QVERIFY(handler->isInfoWindowVisible());

    log->trigger();
    QVERIFY(handler->isLogWindowVisible());
    handler->logWindow()->close();
    QVERIFY(!log->isChecked());
    handler->infoWindow()->close();
    QVERIFY(!info->isChecked());
    info->trigger();
    QVERIFY(handler->isInfoWindowVisible());
}

void TestInputPanel::closingStoresWhichWindowsWereOpen()
{
    OxmConvertTaskHandler *handler = m_session->handler();
    handler->popTaskLogWindow(m_window.get(), false);
    handler->popTaskInfoWindow(m_window.get(), true, false);
    OxPref::remove(HandlerPref::LogWindowVisible);
    OxPref::remove(HandlerPref::InfoWindowVisible);
    QVERIFY(m_window->close());
    QCOMPARE(OxPref::value(HandlerPref::LogWindowVisible), QVariant(false));
    QCOMPARE(OxPref::value(HandlerPref::InfoWindowVisible), QVariant(true));
    QVERIFY(!handler->isInfoWindowVisible());
    QVERIFY(!actionNamed(m_window.get(), QStringLiteral("Task &Information"))->isChecked());

    // The window goes with its handler first: the session is left with the view alone.
    m_window.reset();
    QCOMPARE(m_session->handler(), nullptr);
    QVERIFY(m_session->view());
}

OXM_TEST_MAIN(TestInputPanel)
#include "tst_inputpanel.moc"
