/*
 * Presents a task's state to the user: status and last result become a short text, a tool tip and
 * an icon, and together with the progress they travel as a three-item list inside a QVariant. The
 * status decides first; the result counts for the short text and the icon only while the task is
 * idle. The pictures are shared by all objects and made on first use from the current skin.
 * updateResource() refills the same objects after a skin change, so references and pointers handed
 * out earlier stay valid.
 */
#include "items/oxmglobal.h"

#include "items/writelog.h"

#include "framework/oxskin.h"

#include <QCoreApplication>
#include <QIcon>
#include <QMovie>
#include <QPixmap>

#include <variant>

namespace Oxm {
namespace {

// Status and result texts belong to the task list, whose texts the item model translates.
constexpr char Context[] = "OxmTaskItemModel";

// The context must equal the one in each QT_TRANSLATE_NOOP, or the lookup finds no translation and
// the source text appears.
QString translated(const char *text)
{
    return QCoreApplication::translate(Context, text);
}

// A text for each number of a range that starts at `first`; nullptr outside it.
template <std::size_t N>
const char *textOf(const char *const (&texts)[N], int first, int value)
{
    // Widened before the subtraction, which could overflow an int for extreme values. In
    // ResultPhrases, which starts at Aborted, NoResult gives -1 and so nullptr.
    const qint64 at = qint64(value) - first;
    return at >= 0 && at < qint64(N) ? texts[at] : nullptr;
}

// Short texts of the statuses from Idle to Hidden; an idle task is told by its result.
constexpr const char *StatusTexts[] = {nullptr,
                                       QT_TRANSLATE_NOOP("OxmTaskItemModel", "Waiting"),
                                       QT_TRANSLATE_NOOP("OxmTaskItemModel", "Pending"),
                                       QT_TRANSLATE_NOOP("OxmTaskItemModel", "Working"),
                                       QT_TRANSLATE_NOOP("OxmTaskItemModel", "Paused"),
                                       QT_TRANSLATE_NOOP("OxmTaskItemModel", "Transferring"),
                                       ""};

// Short texts of an idle task's results, from NoResult to Done. Information read from a file also says "Disc".
constexpr const char *ResultTexts[] = {QT_TRANSLATE_NOOP("OxmTaskItemModel", "Idle"),
                                       QT_TRANSLATE_NOOP("OxmTaskItemModel", "Abort"),
                                       QT_TRANSLATE_NOOP("OxmTaskItemModel", "Failed"),
                                       QT_TRANSLATE_NOOP("OxmTaskItemModel", "Failed to Read Info."),
                                       QT_TRANSLATE_NOOP("OxmTaskItemModel", "Finished Reading Disc Info."),
                                       QT_TRANSLATE_NOOP("OxmTaskItemModel", "Failed to Read Info."),
                                       QT_TRANSLATE_NOOP("OxmTaskItemModel", "Finished Reading Disc Info."),
                                       QT_TRANSLATE_NOOP("OxmTaskItemModel", "Done")};

// Tool tip phrases of the statuses from Idle to Paused; the others are unknown to the tip.
constexpr const char *StatusPhrases[] = {QT_TRANSLATE_NOOP("OxmTaskItemModel", "Idle"),
                                         QT_TRANSLATE_NOOP("OxmTaskItemModel", "Task is waiting for processing..."),
                                         QT_TRANSLATE_NOOP("OxmTaskItemModel", "Task is waiting to continue..."),
                                         QT_TRANSLATE_NOOP("OxmTaskItemModel", "Working..."),
                                         QT_TRANSLATE_NOOP("OxmTaskItemModel", "Task is paused.")};
constexpr const char UnknownStatusPhrase[] = QT_TRANSLATE_NOOP("OxmTaskItemModel", "Unknown status.");

// Tool tip phrases of the results from Aborted to Done; without one the tip repeats the status phrase.
constexpr const char *ResultPhrases[] = {QT_TRANSLATE_NOOP("OxmTaskItemModel", "Task aborted by user."),
                                         QT_TRANSLATE_NOOP("OxmTaskItemModel", "Task failed"),
                                         QT_TRANSLATE_NOOP("OxmTaskItemModel", "Failed to get info."),
                                         QT_TRANSLATE_NOOP("OxmTaskItemModel", "Info. retrieved successfully."),
                                         QT_TRANSLATE_NOOP("OxmTaskItemModel", "Failed to get disc info."),
                                         QT_TRANSLATE_NOOP("OxmTaskItemModel", "Disc info. retrieved successfully."),
                                         QT_TRANSLATE_NOOP("OxmTaskItemModel", "Task completed successfully.")};

} // namespace

// Reads back, by position, what operator QVariant() wrote, so the two must change together. A
// value that is not a list of three leaves the members at their initial values, and an item that
// does not convert counts 0. m_text is not part of the list and is lost on the way.
TaskItemStatus::TaskItemStatus(const QVariant &value)
{
    const QVariantList parts = value.toList();
    if (parts.size() != 3)
        return;
    m_status = parts[0].toInt();
    m_result = parts[1].toInt();
    m_progress = parts[2].toDouble();
}

TaskItemStatus::operator QVariant() const
{
    return QVariantList{m_status, m_result, m_progress};
}

QString TaskItemStatus::text() const
{
    // A working task reads "Working" whatever its last result was; an idle one whose result is
    // Failed reads "Failed". Idle never reaches the status table, which is why its entry there can
    // be nullptr.
    if (m_status != Idle) {
        const char *text = textOf(StatusTexts, Idle, m_status);
        return translated(text ? text : QT_TRANSLATE_NOOP("OxmTaskItemModel", "Unknown"));
    }
    if (const char *text = textOf(ResultTexts, NoResult, m_result))
        return translated(text);
    OXM_LOG_POINT();
    return {};
}

QString TaskItemStatus::toolTip() const
{
    if (!m_text.isEmpty())
        return m_text;
    const char *status = textOf(StatusPhrases, Idle, m_status);
    const QString statusPhrase = translated(status ? status : UnknownStatusPhrase);
    const char *result = textOf(ResultPhrases, Aborted, m_result);
    // An idle task without a result thus shows "Idle" on both lines. A transferring task is beyond
    // the end of StatusPhrases, so its status reads "Unknown status."
    const QString resultPhrase = result ? translated(result) : statusPhrase;
    return QStringLiteral("<p style='white-space:pre'>")
           + translated(QT_TRANSLATE_NOOP("OxmTaskItemModel", "Current Status:")) + QStringLiteral("<b>") + statusPhrase
           + QStringLiteral("</b><br>") + translated(QT_TRANSLATE_NOOP("OxmTaskItemModel", "Last Result:"))
           + QStringLiteral("<b>") + resultPhrase + QStringLiteral("</b>");
}

// The pictures live until the process ends: painting may ask for them at any time.
QPixmap *TaskItemStatus::m_progressPixmap = nullptr;
// These are pointers because a QPixmap must not be constructed before the application object
// exists, and static objects would be.
QPixmap *TaskItemStatus::m_progressBgPixmap = nullptr;
QIcon *TaskItemStatus::m_invalidIcon = nullptr;
QMovie *TaskItemStatus::m_infoMovie = nullptr;
QIcon *TaskItemStatus::m_infoIcon = nullptr;
QIcon *TaskItemStatus::m_infoFailedIcon = nullptr;
QIcon *TaskItemStatus::m_infoDoneIcon = nullptr;
QIcon *TaskItemStatus::m_idleIcon = nullptr;
QIcon *TaskItemStatus::m_waitingIcon = nullptr;
QIcon *TaskItemStatus::m_workingIcon = nullptr;
QIcon *TaskItemStatus::m_pendingIcon = nullptr;
QIcon *TaskItemStatus::m_pausedIcon = nullptr;
QIcon *TaskItemStatus::m_abortIcon = nullptr;
QIcon *TaskItemStatus::m_failedIcon = nullptr;
QIcon *TaskItemStatus::m_unknownIcon = nullptr;
QIcon *TaskItemStatus::m_doneIcon = nullptr;
QIcon *TaskItemStatus::m_nullIcon = nullptr;

// Creates the shared pictures that do not exist yet, then fills those that have a skin file. It
// can run again: existing objects stay and only their content changes. When the skin lacks a file,
// the picture keeps what it held, which is nothing on the first run.
void TaskItemStatus::loadResource()
{
    enum class Missing { Logged, Quiet };
    struct Resource
    {
        std::variant<QPixmap **, QIcon **, QMovie **> object;
        const char *skinFile; // none: the picture stays empty whatever the skin holds
        Missing missing = Missing::Logged;
    };
    // Each shared picture needs its entry here, because the getters dereference the pointers after
    // a load without another test. The waiting, working, pending and paused icons name no file and
    // so stay empty.
    const Resource resources[] = {
        {&m_progressPixmap, "status_progress.png"},
        {&m_progressBgPixmap, "status_progress_bg.png"},
        {&m_invalidIcon, nullptr},
        {&m_infoMovie, "status_info.gif"},
        {&m_infoIcon, "status_info.png", Missing::Quiet},
        {&m_infoFailedIcon, "status_info_failed.png"},
        {&m_infoDoneIcon, "status_info_done.png"},
        {&m_idleIcon, "status_idle.png"},
        {&m_waitingIcon, nullptr},
        {&m_workingIcon, nullptr},
        {&m_pendingIcon, nullptr},
        {&m_pausedIcon, nullptr},
        {&m_abortIcon, "status_abort.png"},
        {&m_failedIcon, "status_failed.png"},
        {&m_unknownIcon, nullptr},
        {&m_doneIcon, "status_done.png"},
        {&m_nullIcon, nullptr},
    };

    const OxSkin *skin = OxSkinManager::instance()->currentSkin();
    for (const Resource &resource : resources) {
        // Comes before the file checks, so that the object exists even without a file. The null
        // test keeps a movie that infoMovie() has already made.
        std::visit(
            []<typename Picture>(Picture **object) {
                if (!*object)
                    *object = new Picture;
            },
            resource.object);
        if (!resource.skinFile)
            continue;
        const QFileInfo file = skin->fileInfo(QString::fromLatin1(resource.skinFile));
        if (!file.exists()) {
            // Of the named files, only status_info.png may be missing without a log point.
            if (resource.missing == Missing::Logged)
                OXM_LOG_POINT();
            continue;
        }
        const QString path = file.absoluteFilePath();
        std::visit(
            [&path]<typename Picture>(Picture **object) {
                // A QMovie is a QObject and cannot be assigned, so it is given a new file name;
                // pixmaps and icons are assigned into the existing object.
                if constexpr (std::is_same_v<Picture, QMovie>)
                    (*object)->setFileName(path);
                else
                    **object = Picture(path);
            },
            resource.object);
    }
}

void TaskItemStatus::updateResource()
{
    // The background pixmap is created only by loadResource(), so it tells whether a load has
    // happened; m_infoMovie would not, since infoMovie() can create it alone. Before the first
    // load there is nothing to refresh: the getters will read whichever skin is current then.
    if (m_progressBgPixmap)
        loadResource();
}

const QPixmap &TaskItemStatus::progressPixmap() const
{
    if (!m_progressPixmap)
        loadResource();
    return *m_progressPixmap;
}

const QPixmap &TaskItemStatus::progressBgPixmap() const
{
    if (!m_progressBgPixmap)
        loadResource();
    return *m_progressBgPixmap;
}

const QIcon &TaskItemStatus::icon() const
{
    // This icon stands for the whole set, as only loadResource() creates the icons, all in one
    // run.
    if (!m_invalidIcon)
        loadResource();
    switch (m_status) {
    case Idle:
        break;
    case Waiting:
        return *m_waitingIcon;
    case Pending:
        return *m_pendingIcon;
    case Working:
        return *m_workingIcon;
    case Paused:
        return *m_pausedIcon;
    case Hidden:
        return *m_nullIcon;
    default: // transferring, and statuses that no task has
        return *m_unknownIcon;
    }
    switch (m_result) {
    case NoResult:
        return *m_idleIcon;
    case Aborted:
        return *m_abortIcon;
    case Failed:
        return *m_failedIcon;
    case InfoFailed:
    case DiscInfoFailed:
        return *m_infoFailedIcon;
    case InfoRead:
    case DiscInfoRead:
        return *m_infoDoneIcon;
    case Done:
        return *m_doneIcon;
    default:
        OXM_LOG_POINT();
        return *m_invalidIcon;
    }
}

// Never null: every status gets the same shared movie, which has no file. The skin's animation is
// handed out by infoMovie().
QMovie *TaskItemStatus::movie() const
{
    static QMovie *const nullMovie = new QMovie;
    if (!m_infoMovie)
        loadResource();
    return nullMovie;
}

// Makes just this movie without loading the other pictures, and looks its file up on every call,
// so the movie follows the current skin even without updateResource(). If the file is missing, the
// former file name stays.
QMovie *TaskItemStatus::infoMovie()
{
    if (!m_infoMovie)
        m_infoMovie = new QMovie;
    const QFileInfo file = OxSkinManager::instance()->currentSkin()->fileInfo(QStringLiteral("status_info.gif"));
    if (file.exists())
        m_infoMovie->setFileName(file.absoluteFilePath());
    else
        OXM_LOG_POINT();
    return m_infoMovie;
}

} // namespace Oxm
