#include "framework/oxmessagebox.h"

#include "framework/oxwidgethelper.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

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
    return QStyle::SP_MessageBoxInformation;
}

// Rich text keeps the line feeds that callers put between sentences.
QString shownText(const QString &text, bool richText)
{
    if (!richText)
        return text;
    QString shown = text;
    return shown.replace(u'\n', QLatin1StringView("<br>"));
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
                           QWidget *parent, StandardButton defaultButton, bool richText)
    : OxDialog(parent), m_type(type), m_default(defaultButton), m_layout(new QVBoxLayout(this)),
      m_icon(new QLabel(this)), m_text(new QLabel(this)), m_informative(new QLabel(this)),
      m_buttons(new QDialogButtonBox(buttons, this))
{
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    setWindowTitle(title);

    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_icon->setPixmap(style()->standardIcon(iconOf(type), nullptr, this).pixmap(iconSize, iconSize));
    m_icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_text->setObjectName(QStringLiteral("messageText"));
    m_text->setTextFormat(richText ? Qt::RichText : Qt::PlainText);
    m_text->setText(shownText(text, richText));
    m_text->setWordWrap(true);
    m_text->setOpenExternalLinks(false);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_text->setMinimumWidth(280);
    m_informative->setWordWrap(true);
    m_informative->setTextFormat(m_text->textFormat());
    m_informative->hide();

    auto *texts = new QVBoxLayout;
    texts->addWidget(m_text);
    texts->addWidget(m_informative);
    auto *message = new QHBoxLayout;
    message->addWidget(m_icon, 0, Qt::AlignTop);
    message->addLayout(texts, 1);
    message->setSpacing(12);
    m_layout->addLayout(message);
    m_layout->addWidget(m_buttons);

    if (QPushButton *button = m_buttons->button(defaultButton)) {
        button->setDefault(true);
        button->setFocus();
    }
    connect(m_buttons, &QDialogButtonBox::clicked, this, [this](QAbstractButton *button) {
        m_clicked = m_buttons->standardButton(button);
        done(m_clicked);
    });
    setSizingEnabled(false);
}

OxMessageBox::~OxMessageBox() = default;

QString OxMessageBox::text() const
{
    return m_text->text();
}

void OxMessageBox::setInformativeText(const QString &text)
{
    m_informative->setText(shownText(text, m_text->textFormat() == Qt::RichText));
    m_informative->setVisible(!text.isEmpty());
}

int OxMessageBox::exec()
{
    m_clicked = QDialogButtonBox::NoButton;
    if (const AnswerHook &hook = answerHook()) {
        m_clicked = hook(*this);
        setResult(m_clicked);
        return m_clicked;
    }
    OxDialog::exec();
    return m_clicked;
}

OxMessageBox::StandardButton OxMessageBox::question(const QString &text, const QString &informativeText,
                                                    StandardButtons buttons, QWidget *parent,
                                                    StandardButton defaultButton, bool richText)
{
    OxMessageBox box(Question, text, QString(), buttons, parent, defaultButton, richText);
    box.setInformativeText(informativeText);
    box.exec();
    return box.clickedButton();
}

void OxMessageBox::info(const QString &text, const QString &title, QWidget *parent, bool richText)
{
    OxMessageBox box(Information, text, title, QDialogButtonBox::Ok, parent, QDialogButtonBox::Ok, richText);
    box.exec();
}

void OxMessageBox::setAnswerHook(AnswerHook hook)
{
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
        m_clicked = escapeButton();
        done(m_clicked);
        return;
    }
    OxDialog::keyPressEvent(event);
}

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
