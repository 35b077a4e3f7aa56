/*
 * Builds the start page from plain widgets: a large bold heading and a muted hint, centred in one
 * column. The texts are translated while the page is built, so a later change of language does not
 * reach a page that already exists.
 */
#include "framework/oxgettingstartedweb.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace OxGettingStartedWeb {
namespace {

// Free functions have no tr(), so the context is passed by hand; it must match the one in the
// translation files.
QString translated(const char *text)
{
    return QCoreApplication::translate("OxGettingStartedWeb", text);
}

QLabel *centredLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Drops and clicks reach the page, which the task view watches.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

QWidget *createWebView(QWidget *parent, const QString &page)
{
    // The program has one page of its own; any other name shows it too.
    Q_UNUSED(page)
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("gettingStartedPage"));

    QLabel *heading = centredLabel(translated("Add files to begin"), view);
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.6);
    font.setBold(true);
    heading->setFont(font);
    QLabel *hint = centredLabel(translated("Click \"Add File\" to choose video, audio or picture files, a DVD folder "
                                           "or a disc image, or drop them here."),
                                view);
    hint->setForegroundRole(QPalette::PlaceholderText);

    auto *layout = new QVBoxLayout(view);
    // The stretches share the spare height 2 to 3: of 100 spare pixels 40 go above the texts and
    // 60 below, which puts them a little above the middle.
    layout->addStretch(2);
    layout->addWidget(heading);
    layout->addSpacing(8);
    layout->addWidget(hint);
    layout->addStretch(3);
    layout->setContentsMargins(40, 20, 40, 20);
    return view;
}

} // namespace OxGettingStartedWeb
