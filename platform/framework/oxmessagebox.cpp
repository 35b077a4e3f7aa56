/*
 * Builds a message box from an icon, two texts and standard buttons, and reports which button
 * ended it. A click and the Escape key both record the button first and then end the dialog with
 * it; exec() returns that record. One hook, shared by all boxes of the process, can answer in
 * place of the person, and exec() asks it before anything is shown.
 */
#include "framework/oxmessagebox.h"

#include "framework/oxwidgethelper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Made at the first call, so its use does not depend on the order in which static objects of
// different files are built.
OxMessageBox::AnswerHook &answerHook()
{
    static OxMessageBox::AnswerHook hook;
    return hook;
}

QStyle::StandardPixmap iconOf(OxMessageBox::MsgType type)
{
    switch (type) {
    case OxMessageBox::Warning:
        return QStyle::SP_MessageBoxWarning;
    case OxMessageBox::Information:
        return QStyle::SP_MessageBoxInformation;
    case OxMessageBox::Question:
        return QStyle::SP_MessageBoxQuestion;
    case OxMessageBox::Critical:
        return QStyle::SP_MessageBoxCritical;
    }
    // Only a value outside the enumeration gets here; without a default case above, the compiler
    // can warn when a new type has no icon.
    return QStyle::SP_MessageBoxInformation;
}

// Below this the text wraps into a narrow column.
constexpr int MinimumTextWidth = 280;
constexpr int IconSpacing = 12;

QLabel *textLabel(const QString &text, bool selectable, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    return label;
}

// The buttons that Escape may choose, the most cautious first.
constexpr std::array EscapeOrder{QDialogButtonBox::Cancel, QDialogButtonBox::No,    QDialogButtonBox::NoToAll,
                                 QDialogButtonBox::Close,  QDialogButtonBox::Abort, QDialogButtonBox::Ignore};

bool isYes(QDialogButtonBox::StandardButton button)
{
    return button == QDialogButtonBox::Yes || button == QDialogButtonBox::YesToAll;
}

} // namespace

OxMessageBox::OxMessageBox(MsgType type, const QString &text, const QString &title, StandardButtons buttons,
                           QWidget *parent, StandardButton defaultButton, bool selectableText)
    : OxDialog(parent), m_type(type), m_default(defaultButton), m_layout(new QVBoxLayout(this)),
      m_icon(new QLabel(this)), m_text(textLabel(text, selectableText, this)),
      m_informative(textLabel(QString(), selectableText, this)), m_buttons(new QDialogButtonBox(buttons, this))
{
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    setWindowTitle(title);

    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_icon->setPixmap(style()->standardIcon(iconOf(type), nullptr, this).pixmap(iconSize, iconSize));
    m_icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_text->setObjectName(QStringLiteral("messageText"));
    m_text->setMinimumWidth(MinimumTextWidth);
    m_informative->setObjectName(QStringLiteral("informativeText"));
    m_informative->hide();

    auto *texts = new QVBoxLayout;
    texts->addWidget(m_text);
    texts->addWidget(m_informative);
    auto *message = new QHBoxLayout;
    message->addWidget(m_icon, 0, Qt::AlignTop);
    message->addLayout(texts, 1);
    message->setSpacing(IconSpacing);
    m_layout->addLayout(message);
    m_layout->addWidget(m_buttons);

    // Null for NoButton and for a button that the box does not have; then no default is set here.
    if (QPushButton *button = m_buttons->button(defaultButton)) {
        button->setDefault(true);
        button->setFocus();
    }
    connect(m_buttons, &QDialogButtonBox::clicked, this, [this](QAbstractButton *button) {
        // Recorded before done(), which ends the modal loop, so that exec() finds the answer.
        m_clicked = m_buttons->standardButton(button);
        done(m_clicked);
    });
    fitToTexts();
}

OxMessageBox::~OxMessageBox() = default;

QString OxMessageBox::text() const
{
    return m_text->text();
}

void OxMessageBox::setInformativeText(const QString &text)
{
    m_informative->setText(text);
    m_informative->setVisible(!text.isEmpty());
    fitToTexts();
}

void OxMessageBox::fitToTexts()
{
    // A fixed size of the box's own rather than a fixed-size layout: callers read and change the size of a box
    // before they show it, and the size they set must hold.
    setMinimumSize(0, 0);
    // adjustSize() keeps within the limits, so those left by the last setFixedSize() must go
    // first, or a longer text could not enlarge the box.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    adjustSize();
    setFixedSize(size());
}

int OxMessageBox::exec()
{
    // Clears the answer of an earlier run: a box closed by neither a button nor Escape returns
    // NoButton, not the old answer.
    m_clicked = QDialogButtonBox::NoButton;
    if (const AnswerHook &hook = answerHook()) {
        m_clicked = hook(*this);
        // Keeps result() equal to the answer, as done() does for a click.
        setResult(m_clicked);
        return m_clicked;
    }
    OxDialog::exec();
    return m_clicked;
}

OxMessageBox::StandardButton OxMessageBox::question(const QString &text, const QString &informativeText,
                                                    StandardButtons buttons, QWidget *parent,
                                                    StandardButton defaultButton, bool selectableText)
{
    OxMessageBox box(Question, text, QString(), buttons, parent, defaultButton, selectableText);
    box.setInformativeText(informativeText);
    box.exec();
    return box.clickedButton();
}

void OxMessageBox::info(const QString &text, const QString &title, QWidget *parent, bool selectableText)
{
    OxMessageBox box(Information, text, title, QDialogButtonBox::Ok, parent, QDialogButtonBox::Ok, selectableText);
    box.exec();
}

void OxMessageBox::setAnswerHook(AnswerHook hook)
{
    // An empty hook gives the boxes back to the person, since exec() tests it before the call.
    answerHook() = std::move(hook);
}

void OxMessageBox::retranslate()
{
    // The standard buttons follow a change of language by themselves, and the texts are the caller's, given
    // translated.
}

void OxMessageBox::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        // Handled here because QDialog answers Escape with a plain reject(), which would leave
        // m_clicked at NoButton.
        m_clicked = escapeButton();
        done(m_clicked);
        return;
    }
    OxDialog::keyPressEvent(event);
}

// EscapeOrder comes before the default: Yes and No with Yes as default give No. When the box has
// none of those, the default counts if it is shown and is no kind of yes, so Retry and Ok with
// Retry as default give Retry. After that comes Ok. A box with only Yes gives NoButton, and Escape
// still closes it.
OxMessageBox::StandardButton OxMessageBox::escapeButton() const
{
    const StandardButtons buttons = m_buttons->standardButtons();
    for (const StandardButton button : EscapeOrder) {
        if (buttons.testFlag(button))
            return button;
    }
    if (m_default != QDialogButtonBox::NoButton && !isYes(m_default) && buttons.testFlag(m_default))
        return m_default;
    return buttons.testFlag(QDialogButtonBox::Ok) ? QDialogButtonBox::Ok : QDialogButtonBox::NoButton;
}
