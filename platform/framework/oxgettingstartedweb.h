#pragma once

#include <QWidget>

// The start panel of an empty task list: a local page that says how to begin. It opens nothing on the network.
namespace OxGettingStartedWeb {

// A new start page; page names a page of the program's own, empty for the default one.
QWidget *createWebView(QWidget *parent, const QString &page);

} // namespace OxGettingStartedWeb
