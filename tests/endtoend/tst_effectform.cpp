// The effect and join editors of the window: what the effect form offers and keeps, the effects it sets as they show
// in converted frames and sound, and a joined item renamed in its dialog.

#include "clipform.h"
#include "editmenus.h"
#include "effectform.h"
#include "jointform.h"
#include "mainwindow.h"
#include "player/oxmediaplayer.h"
#include "windowsession.h"

#include "controllers/editcontroller.h"
#include "controllers/loadcontroller.h"
#include "controllers/viewrows.h"
#include "conversion/convertcontroller.h"
#include "effects/effectkeys.h"
#include "effects/oxeffectmodel.h"
#include "framework/oxfiledialog.h"
#include "handler/oxmconverttaskhandler.h"
#include "itemdata/oxmtaskitemdata.h"
#include "items/oxmtaskitem.h"
#include "items/oxmtaskitemmodel.h"
#include "profiles/oxprofileproperty.h"
#include "profiles/oxprofilepropertypanel.h"
#include "profiles/profilekeys.h"
#include "support/mediamaker.h"
#include "support/mediaprobe.h"
#include "support/pageshots.h"
#include "support/sandbox.h"
#include "support/toolrun.h"
#include "view/oxmtaskitemview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <cmath>
#include <functional>

using namespace EffectKey;

namespace {

// How a disc's track is cut before its effects are set.
enum class Cut { None, Merged, Piece };

constexpr int RunTimeoutMs = 180'000;
constexpr int ImportTimeoutMs = 30'000;

// The loudness of the first sound around a time, in dB below full scale.
double loudnessAt(const QString &path, double seconds)
{
    const QByteArray raw = Test::runTool(QStringLiteral("ffmpeg"),
                                         {"-v", "error", "-ss", QString::number(seconds), "-i", path, "-map", "0:a:0",
                                          "-t", "0.25", "-ac", "1", "-ar", "48000", "-f", "s16le", "-"});
    const auto *samples = reinterpret_cast<const qint16 *>(raw.constData());
    const qsizetype count = raw.size() / 2;
    double sum = 0.0;
    for (qsizetype i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    const double rms = count > 0 ? std::sqrt(sum / count) / 32768.0 : 0.0;
    return 20.0 * std::log10(std::max(rms, 1e-9));
}

// How many pixels of the frame's area are near white.
int whitePixels(const QImage &frame, const QRect &area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor seen = frame.pixelColor(x, y);
            count += seen.red() > 200 && seen.green() > 200 && seen.blue() > 200;
        }
    }
    return count;
}

// Ticks the form's box that sends its effects to every task, as a person does.
void tickApplyToAll(EffectForm &form)
{
    for (QCheckBox *box : form.findChildren<QCheckBox *>()) {
        if (box->text().contains(QLatin1StringView("every task")))
            box->setChecked(true);
    }
}

} // namespace

Q_DECLARE_METATYPE(Cut)

class TestEffectForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void theFormOffersEachValueInItsOwnEditor();
    void typedValuesStayWhileAnotherEffectIsShown();
    void textAndPictureWatermarksShowInTheFrames();
    void soundEffectsAreHeardInOneTaskAndInAll();
    void eachSoundEffectChangesTheSound();
    void aPieceOfASoundFileTakesSoundEffects();
    void discTracksTakeSoundEffects_data();
    void discTracksTakeSoundEffects();
    void aJoinedItemRenamedInItsDialog();

private:
    OxmTaskItemModel *model() const { return m_hosted.session->model(); }
    OxmTaskItem *topTask(int row) const { return model()->getItem(model()->index(row, 0)); }
    QString clip(const QString &name, const QColor &colour, int toneHz = 2'000, double seconds = 3.0);
    void add(const QStringList &files);
    void select(const QList<OxmTaskItem *> &tasks);
    bool effectsEnabled();
    // Opens the Effects form of the selection, lets the fill do its part and presses OK.
    void editEffects(const std::function<void(EffectForm &)> &fill);
    // Starts the checked tasks and waits for the session to end.
    void start();
    void convertAll();
    // Cuts the task into pieces through the Clip form; the clip root.
    OxmTaskItem *clipOf(OxmTaskItem *task, const QList<ClipPiece> &pieces, bool merged);
    // Converts the one task alone, every other row unchecked.
    void convertOnly(OxmTaskItem *task);

    WindowSession m_hosted;
    QString m_media;
    QMap<QString, QString> m_discs;
};

void TestEffectForm::initTestCase()
{
    m_media = Test::makeFolder();
    m_hosted.open(Test::makeFolder(), {1000, 620});
    QVERIFY(QTest::qWaitForWindowExposed(m_hosted.window.get()));
}

void TestEffectForm::cleanupTestCase()
{
    m_hosted.close();
}

void TestEffectForm::cleanup()
{
    QVERIFY(WindowSession::emptyList(model(), RunTimeoutMs));
    OxFileDialog::setAnswerHook({});
}

QString TestEffectForm::clip(const QString &name, const QColor &colour, int toneHz, double seconds)
{
    Test::ClipRecipe recipe;
    recipe.seconds = seconds;
    recipe.size = colour.isValid() ? QSize(320, 240) : QSize();
    recipe.colour = colour;
    recipe.audio = {{toneHz, "eng"}};
    return Test::makeClip(m_media + u'/' + name, recipe);
}

void TestEffectForm::add(const QStringList &files)
{
    OxFileDialog::setAnswerHook([files](const OxFileDialog::Request &) { return files; });
    QSignalSpy imports(m_hosted.session->loadController(), &LoadController::loadingFinished);
    m_hosted.window->action(MainWindow::AddFiles)->trigger();
    QVERIFY(imports.count() > 0 || imports.wait(ImportTimeoutMs));
    OxFileDialog::setAnswerHook({});
}

void TestEffectForm::select(const QList<OxmTaskItem *> &tasks)
{
    OxmTaskItemView *view = m_hosted.session->view();
    view->selectionModel()->clear();
    for (const OxmTaskItem *task : tasks) {
        const QModelIndex row = ViewRows::toView(*view, model()->indexOf(task));
        view->selectionModel()->select(row, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        view->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    }
}

bool TestEffectForm::effectsEnabled()
{
    m_hosted.window->editMenus()->updateStates();
    return m_hosted.window->editMenus()->action(EditMenus::Effects)->isEnabled();
}

void TestEffectForm::editEffects(const std::function<void(EffectForm &)> &fill)
{
    QVERIFY(effectsEnabled());
    bool filled = false;
    QTimer::singleShot(0, this, [&] {
        auto *form = qobject_cast<EffectForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        fill(*form);
        filled = true;
        form->accept();
    });
    m_hosted.window->editMenus()->action(EditMenus::Effects)->trigger();
    QVERIFY(filled);
}

void TestEffectForm::start()
{
    QSignalSpy sessionEnds(ConvertController::instance(), qOverload<bool>(&ConvertController::tpFinished));
    QTRY_VERIFY(m_hosted.window->action(MainWindow::Start)->isEnabled());
    m_hosted.window->action(MainWindow::Start)->trigger();
    QVERIFY(sessionEnds.wait(RunTimeoutMs));
}

void TestEffectForm::convertAll()
{
    start();
    for (int row = 0; row < model()->rowCount(); ++row) {
        const OxmTaskItem *task = topTask(row);
        QVERIFY2(task->status(Oxm::StatusResultRole).toInt() == int(Oxm::Done),
                 qPrintable(task->itemData()->displayName()));
    }
}

OxmTaskItem *TestEffectForm::clipOf(OxmTaskItem *task, const QList<ClipPiece> &pieces, bool merged)
{
    select({task});
    m_hosted.window->editMenus()->updateStates();
    const int rows = model()->rowCount();
    QTimer::singleShot(0, this, [&pieces, merged] {
        auto *form = qobject_cast<ClipForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        form->setPieces(pieces);
        form->setMerged(merged);
        form->accept();
    });
    m_hosted.window->editMenus()->action(EditMenus::Clip)->trigger();
    return model()->rowCount() > rows ? topTask(rows) : nullptr;
}

void TestEffectForm::convertOnly(OxmTaskItem *task)
{
    model()->rootItem()->forEachDescendant([this, task](OxmTaskItem *item) {
        bool holds = item == task;
        for (const OxmTaskItem *above = task->parent(); !holds && above; above = above->parent())
            holds = item == above;
        model()->setData(item->modelIndex(0), holds ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        return true;
    });
    start();
    QCOMPARE(task->status(Oxm::StatusResultRole).toInt(), int(Oxm::Done));
}

// Positions reach across the picture they are placed in, a font is a font and a colour a colour, every value has
// words for a label, and a sound file is offered the sound effects alone.
void TestEffectForm::theFormOffersEachValueInItsOwnEditor()
{
    EffectForm video(nullptr, {true, {640, 360}, 1});
    video.setCategory(QString(EffectCategory::Watermark));
    const struct
    {
        QLatin1StringView key;
        int minimum, maximum, value;
    } ranges[] = {{WmHPosition, -400, 640, 30},
                  {WmVPosition, -400, 360, 30},
                  {WmFontSize, 3, 72, 22},
                  {WmTransparency, 0, 100, 0}};
    for (const auto &range : ranges) {
        const auto *box = qobject_cast<QSpinBox *>(video.editor(range.key));
        QVERIFY2(box, range.key.data());
        QCOMPARE(box->minimum(), range.minimum);
        QCOMPARE(box->maximum(), range.maximum);
        QCOMPARE(box->value(), range.value);
    }
    QVERIFY(qobject_cast<QFontComboBox *>(video.editor(WmFontName)));
    QVERIFY(qobject_cast<QLineEdit *>(video.editor(WmText)));
    QVERIFY(qobject_cast<QLineEdit *>(video.editor(WmImage)));
    QCOMPARE(video.editor(WmFontColor)->property("colour").value<QColor>(), QColor(Qt::white));
    // Bookkeeping of the placement is no value a person sets.
    QVERIFY(!video.editor(WmVPosFactor));
    QVERIFY(!video.editor(WmTransFactor));

    // Every effect has its switch, and every value words for a label rather than its stored key.
    for (const QString &category : video.categories()) {
        video.setCategory(category);
        QVERIFY2(video.editor(CheckState) || video.editor(AudioEffectFlag), qPrintable(category));
        for (const QString &key : video.shownKeys()) {
            const QString label = video.labelOf(key);
            QVERIFY2(!label.isEmpty() && !label.contains(u'_') && label.compare(key, Qt::CaseInsensitive) != 0,
                     qPrintable(key + u' ' + label));
        }
    }
    PageShots::keep(&video, QStringLiteral("effect-form-watermark"));

    const EffectForm sound(nullptr, {false, {}, 1});
    QCOMPARE(sound.categories().size(), 7);
    for (const QString &category : sound.categories())
        QVERIFY2(category.startsWith(QLatin1StringView("Audio")), qPrintable(category));
}

// A value typed in one effect is still there after another was shown, and OK hands over both effects switched on,
// with a font as a font; effects only looked at are not handed over.
void TestEffectForm::typedValuesStayWhileAnotherEffectIsShown()
{
    EffectForm form(nullptr, {true, {320, 240}, 1});
    form.setCategory(QString(EffectCategory::Watermark));
    form.setValue(WmText, QStringLiteral("Hello"));
    form.setValue(WmHPosition, 200);
    form.setCategory(QString(EffectCategory::AudioEcho));
    QCOMPARE(form.labelOf(AudioEchoDelay), QStringLiteral("Delay:"));
    form.setValue(AudioEchoDelay, 250);
    form.setCategory(QString(EffectCategory::Color));
    form.setCategory(QString(EffectCategory::Watermark));
    QCOMPARE(qobject_cast<QLineEdit *>(form.editor(WmText))->text(), QStringLiteral("Hello"));
    QCOMPARE(qobject_cast<QSpinBox *>(form.editor(WmHPosition))->value(), 200);

    const QList<EffectEdit> edits = form.edits();
    QCOMPARE(edits.size(), 2);
    QCOMPARE(edits[0].category, QString(EffectCategory::Watermark));
    QCOMPARE(edits[0].values.value(WmText).toString(), QStringLiteral("Hello"));
    QCOMPARE(edits[0].values.value(CheckState).toBool(), true);
    QCOMPARE(edits[0].values.value(WmHPosition).toInt(), 200);
    QCOMPARE(edits[0].values.value(WmFontName).typeId(), QMetaType::QFont);
    QCOMPARE(edits[0].values.value(WmFontColor).typeId(), QMetaType::QColor);
    QCOMPARE(edits[1].category, QString(EffectCategory::AudioEcho));
    QCOMPARE(edits[1].values.value(AudioEffectFlag).toBool(), true);
    QCOMPARE(edits[1].values.value(AudioEchoDelay).toInt(), 250);

    // A task's own effect opens as it was set, and its values not shown are handed back with it.
    OxEffectModel current;
    current.replaceItemDataProperty(QString(EffectCategory::Watermark), {{QString(CheckState), true},
                                                                         {QString(WmText), QStringLiteral("Old")},
                                                                         {QString(WmHPosition), 50},
                                                                         {QString(WmVPosFactor), 0.5}});
    EffectForm again(&current, {true, {320, 240}, 1});
    again.setCategory(QString(EffectCategory::Watermark));
    QVERIFY(qobject_cast<QCheckBox *>(again.editor(CheckState))->isChecked());
    QCOMPARE(qobject_cast<QLineEdit *>(again.editor(WmText))->text(), QStringLiteral("Old"));
    QCOMPARE(qobject_cast<QSpinBox *>(again.editor(WmHPosition))->value(), 50);
    QVERIFY(again.edits().isEmpty());
    again.setValue(WmText, QStringLiteral("New"));
    const QList<EffectEdit> changed = again.edits();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed[0].values.value(WmVPosFactor).toDouble(), 0.5);

    // Given to every task, the task's effects that are on go as they stand, untouched or not; those off stay.
    current.replaceItemDataProperty(QString(EffectCategory::AudioEcho), {{QString(AudioEffectFlag), false}});
    EffectForm spread(&current, {true, {320, 240}, 1});
    tickApplyToAll(spread);
    QVERIFY(spread.appliesToAll());
    const QList<EffectEdit> everywhere = spread.edits();
    QCOMPARE(everywhere.size(), 1);
    QCOMPARE(everywhere[0].category, QString(EffectCategory::Watermark));
    QCOMPARE(everywhere[0].values.value(WmText).toString(), QStringLiteral("Old"));
}

// A text on one video and a picture on another, set through the window's form, are in the frames of the outputs
// and nowhere else; a brightness set for both selected lightens both.
void TestEffectForm::textAndPictureWatermarksShowInTheFrames()
{
    add({clip(QStringLiteral("text.mkv"), Qt::black), clip(QStringLiteral("picture.mkv"), Qt::black)});
    QCOMPARE(model()->rowCount(), 2);
    OxmTaskItem *textTask = topTask(0);
    OxmTaskItem *pictureTask = topTask(1);
    const QString mark = Test::makePicture(m_media + QStringLiteral("/mark.png"), {80, 60}, Qt::red);

    select({textTask});
    editEffects([](EffectForm &form) {
        form.setCategory(QString(EffectCategory::Watermark));
        form.setValue(WmText, QStringLiteral("MARK"));
        form.setValue(WmFontSize, 60);
        form.setValue(WmHPosition, 20);
        form.setValue(WmVPosition, 20);
        PageShots::keep(&form, QStringLiteral("effect-form-text-watermark"));
    });
    select({pictureTask});
    OxFileDialog::setAnswerHook([mark](const OxFileDialog::Request &) { return QStringList{mark}; });
    editEffects([](EffectForm &form) {
        form.setCategory(QString(EffectCategory::Watermark));
        form.setValue(WmHPosition, 200);
        form.setValue(WmVPosition, 150);
        // The picture comes through the Browse button's dialog, as a person picks it.
        QPushButton *browse = nullptr;
        for (QPushButton *button : form.findChildren<QPushButton *>())
            if (button->text().contains(QLatin1StringView("Browse")))
                browse = button;
        QVERIFY(browse);
        browse->click();
    });
    // Both selected, the two take one colour edit together, and the preview hears of each.
    select({textTask, pictureTask});
    QSignalSpy told(m_hosted.session->handler()->editController(), &EditController::effectChanged);
    editEffects([](EffectForm &form) {
        QCOMPARE(form.windowTitle(), QStringLiteral("Effects of 2 Tasks"));
        form.setCategory(QString(EffectCategory::Color));
        form.setValue(BcsBrightness, 40);
    });
    QCOMPARE(told.count(), 2);
    QCOMPARE(told.at(0).at(0).value<const OxmTaskItem *>(), textTask);
    QCOMPARE(told.at(1).at(0).value<const OxmTaskItem *>(), pictureTask);
    QVERIFY(textTask->effectEditByUser());
    QVERIFY(pictureTask->effectEditByUser());
    PageShots::keep(m_hosted.window.get(), QStringLiteral("window-watermarks-set"));

    convertAll();
    const QImage text = Test::frameAt(textTask->getFirstOutPutFile(), 1.0);
    const QImage picture = Test::frameAt(pictureTask->getFirstOutPutFile(), 1.0);
    PageShots::keep(text, QStringLiteral("frame-text-watermark"));
    PageShots::keep(picture, QStringLiteral("frame-picture-watermark"));
    QCOMPARE(text.size(), QSize(320, 240));
    QVERIFY2(whitePixels(text, {20, 20, 200, 70}) > 300, "the text is drawn where it was placed");
    QCOMPARE(whitePixels(text, {0, 150, 320, 90}), 0);
    const QColor inside = Test::pixelAt(pictureTask->getFirstOutPutFile(), 1.0, {240, 180});
    QVERIFY2(inside.red() > 180 && inside.green() < 100, qPrintable(inside.name()));
    const QColor outside = Test::pixelAt(pictureTask->getFirstOutPutFile(), 1.0, {100, 100});
    QVERIFY2(outside.red() - outside.green() < 30, qPrintable(outside.name()));
    // The black of the sources is lighter in both.
    for (const QImage &frame : {text, picture}) {
        const QColor ground = frame.pixelColor(10, 230);
        QVERIFY2(ground.lightness() > 40, qPrintable(ground.name()));
    }
}

// A low pass set on a sound file quietens its high tone; a fade in set for all tasks reaches the video and the sound
// file both. Both the video and the sound file are offered effects, also together.
void TestEffectForm::soundEffectsAreHeardInOneTaskAndInAll()
{
    const QString toneSource = clip(QStringLiteral("tone.mp3"), QColor());
    const QString filmSource = clip(QStringLiteral("film.mkv"), Qt::darkBlue);
    add({toneSource, filmSource});
    QCOMPARE(model()->rowCount(), 2);
    OxmTaskItem *tone = topTask(0);
    OxmTaskItem *film = topTask(1);
    select({tone, film});
    QVERIFY(effectsEnabled());

    select({tone});
    editEffects([](EffectForm &form) {
        QVERIFY(!form.categories().contains(QString(EffectCategory::Watermark)));
        form.setCategory(QString(EffectCategory::AudioBandpass));
        form.setValue(AudioBandpassType, 0);
        form.setValue(AudioBandpassFrequency, 500);
        form.setValue(AudioBandpassSteepness, 0);
    });
    select({film});
    editEffects([](EffectForm &form) {
        form.setCategory(QString(EffectCategory::AudioFadeInOut));
        form.setValue(AudioFadeInEnable, true);
        form.setValue(AudioFadeIn, 2);
        form.setValue(AudioFadeOutEnable, false);
        tickApplyToAll(form);
        QVERIFY(form.appliesToAll());
    });
    convertAll();

    const QString toneOut = tone->getFirstOutPutFile();
    const QString filmOut = film->getFirstOutPutFile();
    const double toneBefore = loudnessAt(toneSource, 2.5);
    const double filmBefore = loudnessAt(filmSource, 2.5);
    qInfo("%s: source %.1f dB, out at 0.1 s %.1f dB, at 2.5 s %.1f dB", qPrintable(toneOut), toneBefore,
          loudnessAt(toneOut, 0.1), loudnessAt(toneOut, 2.5));
    qInfo("%s: source %.1f dB, out at 0.1 s %.1f dB, at 2.5 s %.1f dB", qPrintable(filmOut), filmBefore,
          loudnessAt(filmOut, 0.1), loudnessAt(filmOut, 2.5));
    QVERIFY(loudnessAt(toneOut, 2.5) < toneBefore - 15.0);
    QVERIFY(loudnessAt(filmOut, 2.5) > filmBefore - 3.0);
    QVERIFY(loudnessAt(filmOut, 0.1) < loudnessAt(filmOut, 2.5) - 12.0);
    QVERIFY(loudnessAt(toneOut, 0.1) < loudnessAt(toneOut, 2.5) - 12.0);
}

// Every other sound effect of the form, each set on a sound file of its own, a tone of one second and then silence:
// louder, echoed into the silence, turned down on the way in or out, shorter.
void TestEffectForm::eachSoundEffectChangesTheSound()
{
    const struct
    {
        const char *name;
        QLatin1StringView category;
        QList<std::pair<QLatin1StringView, int>> values;
    } effects[] = {
        {"normalize", EffectCategory::AudioNormalize, {{AudioNormalizeMaxLevel, 100}}},
        {"echo", EffectCategory::AudioEcho, {{AudioEchoGainOut, 100}, {AudioEchoDelay, 500}, {AudioEchoDecay, 800}}},
        {"chorus", EffectCategory::AudioChorus, {{AudioChorusGainOut, 20}}},
        {"flanger", EffectCategory::AudioFlanger, {{AudioFlangerGainIn, 10}}},
        {"speed", EffectCategory::AudioSpeed, {{AudioSpeedFactor, 200}}},
    };
    QStringList sources;
    for (const auto &effect : effects) {
        const QString path = m_media + u'/' + QLatin1StringView(effect.name) + QLatin1StringView(".wav");
        Test::runTool(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i",
                                                 "sine=f=1000:d=1,apad=whole_dur=2.5", "-ac", "1", path});
        sources.append(path);
    }
    add(sources);
    QCOMPARE(model()->rowCount(), int(std::size(effects)));
    for (int row = 0; row < model()->rowCount(); ++row) {
        const auto &effect = effects[row];
        select({topTask(row)});
        editEffects([&effect](EffectForm &form) {
            form.setCategory(QString(effect.category));
            for (const auto &[key, value] : effect.values)
                form.setValue(key, value);
        });
    }
    convertAll();

    const auto out = [this](int row) { return topTask(row)->getFirstOutPutFile(); };
    const double tone = loudnessAt(sources.first(), 0.5);
    qInfo("tone %.1f dB; normalized %.1f dB; echo in the silence %.1f dB; chorus %.1f dB; flanger %.1f dB; "
          "sped up %.2f s",
          tone, loudnessAt(out(0), 0.5), loudnessAt(out(1), 1.3), loudnessAt(out(2), 0.5), loudnessAt(out(3), 0.5),
          Test::mediaFacts(out(4)).seconds);
    QVERIFY(loudnessAt(out(0), 0.5) > tone + 10.0);
    QVERIFY(loudnessAt(sources.first(), 1.3) < -90.0);
    QVERIFY(loudnessAt(out(1), 1.3) > tone - 15.0);
    QVERIFY(loudnessAt(out(2), 0.5) < tone - 10.0);
    QVERIFY(loudnessAt(out(3), 0.5) < tone - 10.0);
    QVERIFY(Test::mediaFacts(out(4)).seconds < 1.5);
}

// A piece cut from a sound file is offered the sound effects; sped up twice, the piece of two seconds lasts one.
void TestEffectForm::aPieceOfASoundFileTakesSoundEffects()
{
    add({clip(QStringLiteral("piece.mp3"), QColor(), 1'000, 4.0)});
    OxmTaskItem *source = topTask(0);
    select({source});
    m_hosted.window->editMenus()->updateStates();
    QTimer::singleShot(0, this, [] {
        auto *form = qobject_cast<ClipForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        form->setPieces({{1'000, 3'000, 0}});
        form->accept();
    });
    m_hosted.window->editMenus()->action(EditMenus::Clip)->trigger();
    QCOMPARE(model()->rowCount(), 2);
    OxmTaskItem *piece = topTask(1)->child(0);
    QVERIFY(piece && piece->itemType() == ItemDefines::Segment);
    model()->setData(source->modelIndex(0), Qt::Unchecked, Qt::CheckStateRole);

    select({piece});
    editEffects([](EffectForm &form) {
        QCOMPARE(form.categories().size(), 7);
        form.setCategory(QString(EffectCategory::AudioSpeed));
        form.setValue(AudioSpeedFactor, 200);
    });
    start();
    QCOMPARE(piece->status(Oxm::StatusResultRole).toInt(), int(Oxm::Done));
    const QString out = piece->getFirstOutPutFile();
    const double seconds = Test::mediaFacts(out).seconds;
    qInfo("%s lasts %.2f s", qPrintable(out), seconds);
    QVERIFY2(seconds > 0.8 && seconds < 1.3, qPrintable(QString::number(seconds)));
    QVERIFY(loudnessAt(out, 0.5) > -40.0);
}

void TestEffectForm::discTracksTakeSoundEffects_data()
{
    QTest::addColumn<QString>("disc");
    QTest::addColumn<Cut>("cut");
    QTest::addColumn<bool>("spedUp"); // twice the speed; otherwise faded in over 2 s

    for (const char *disc : {"CUE sheet", "CD"}) {
        const QString name = QLatin1String(disc);
        QTest::addRow("%s track, faded in", disc) << name << Cut::None << false;
        QTest::addRow("%s track, sped up", disc) << name << Cut::None << true;
        QTest::addRow("merged clip of a %s track, faded in", disc) << name << Cut::Merged << false;
        QTest::addRow("piece of a %s track, sped up", disc) << name << Cut::Piece << true;
    }
}

// A disc's or a sheet's track of 4 s, a merged clip cut from one and a piece cut on its own are offered the sound
// effects alone; the fade set through the form is heard and the speed measured in the output.
void TestEffectForm::discTracksTakeSoundEffects()
{
    QFETCH(QString, disc);
    QFETCH(Cut, cut);
    QFETCH(bool, spedUp);

    if (m_discs.isEmpty()) {
        m_discs["CUE sheet"] = Test::makeCueOverFlac(m_media + "/cue/album.cue", {4, 4});
        m_discs["CD"] = Test::makeAudioCdImage(m_media + "/cd/disc.cue", {4, 4});
    }
    add({m_discs[disc]});
    QCOMPARE(model()->rowCount(), 1);
    OxmTaskItem *root = topTask(0);
    QCOMPARE(root->childCount(), 2);
    OxmTaskItem *task = root->child(1);
    QVERIFY(!task->isEditEffectable());
    if (cut == Cut::Merged) {
        task = clipOf(task, {{0, 1'000, 0}, {2'000, 3'500, 0}}, true);
        QVERIFY(task);
    } else if (cut == Cut::Piece) {
        OxmTaskItem *pieces = clipOf(task, {{1'000, 3'500, 0}}, false);
        QVERIFY(pieces && pieces->childCount() == 1);
        task = pieces->child(0);
    }
    select({task});
    editEffects([spedUp](EffectForm &form) {
        QVERIFY(!form.categories().contains(QString(EffectCategory::Watermark)));
        if (spedUp) {
            form.setCategory(QString(EffectCategory::AudioSpeed));
            form.setValue(AudioSpeedFactor, 200);
        } else {
            form.setCategory(QString(EffectCategory::AudioFadeInOut));
            form.setValue(AudioFadeInEnable, true);
            form.setValue(AudioFadeIn, 2);
            form.setValue(AudioFadeOutEnable, false);
        }
    });
    QVERIFY(task->itemData()->effectData() && task->itemData()->effectData()->editByUser());
    convertOnly(task);

    const QString out = task->getFirstOutPutFile();
    const double seconds = Test::mediaFacts(out).seconds;
    const double full = cut == Cut::None ? 4.0 : 2.5;
    qInfo("%s: %.2f s, %.1f dB at 0.1 s, %.1f dB at %.1f s", qPrintable(QFileInfo(out).fileName()), seconds,
          loudnessAt(out, 0.1), loudnessAt(out, full - 0.4), full - 0.4);
    if (spedUp) {
        QVERIFY2(std::abs(seconds - full / 2) < 0.3, qPrintable(QString::number(seconds)));
        QVERIFY(loudnessAt(out, 0.5) > -40.0);
    } else {
        QVERIFY2(std::abs(seconds - full) < 0.3, qPrintable(QString::number(seconds)));
        QVERIFY(loudnessAt(out, 0.1) < loudnessAt(out, full - 0.4) - 12.0);
    }
}

// The name typed in the dialog is the joined item's in the list, the panel and the output; the last member is
// offered no transition.
void TestEffectForm::aJoinedItemRenamedInItsDialog()
{
    add({clip(QStringLiteral("one.mkv"), Qt::darkGreen, 440, 1.0),
         clip(QStringLiteral("two.mkv"), Qt::darkRed, 440, 1.0)});
    select({topTask(0), topTask(1)});
    m_hosted.window->editMenus()->updateStates();
    m_hosted.window->editMenus()->action(EditMenus::Join)->trigger();
    OxmTaskItem *joined = topTask(model()->rowCount() - 1);
    QVERIFY(joined->isJointRootNode());
    select({joined});
    m_hosted.session->view()->notfifySelection();
    m_hosted.window->editMenus()->updateStates();

    bool filled = false;
    QTimer::singleShot(0, this, [&] {
        auto *form = qobject_cast<JointForm *>(QApplication::activeModalWidget());
        QVERIFY(form);
        QTableWidget *table = form->table();
        QCOMPARE(table->rowCount(), 2);
        QVERIFY(table->cellWidget(0, 1)->isEnabled());
        QVERIFY(!table->cellWidget(1, 1)->isEnabled());
        // Moved up, the last member gets a transition to choose; the new last has none.
        form->moveMember(1, -1);
        QVERIFY(table->cellWidget(0, 1)->isEnabled());
        QVERIFY(!table->cellWidget(1, 1)->isEnabled());
        form->moveMember(0, 1);
        form->findChild<QLineEdit *>()->setText(QStringLiteral("Holiday"));
        PageShots::keep(form, QStringLiteral("joint-form-renamed"));
        filled = true;
        form->accept();
    });
    m_hosted.window->editMenus()->action(EditMenus::EditJoined)->trigger();
    QVERIFY(filled);
    QCOMPARE(joined->itemData()->displayName(), QStringLiteral("Holiday"));
    OxProperty *fileName = m_hosted.window->profilePanel()->property(Param::FileName);
    QVERIFY(fileName);
    QCOMPARE(fileName->value().toString(), QStringLiteral("Holiday"));
    const auto *title = m_hosted.window->player()->findChild<QLabel *>(QStringLiteral("player_title_Label"));
    QVERIFY(title);
    QTRY_COMPARE(title->text(), QStringLiteral("Holiday"));
    PageShots::keep(m_hosted.window.get(), QStringLiteral("window-joined-renamed"));

    convertAll();
    QCOMPARE(QFileInfo(joined->getFirstOutPutFile()).completeBaseName(), QStringLiteral("Holiday"));
}

OXM_TEST_MAIN(TestEffectForm)
#include "tst_effectform.moc"
