#pragma once

#include <QFrame>

class OxWidgetHelper;

// The base of the program's tool windows: a top-level frame with the desktop's own frame and a window helper, and
// retranslate() on every change of the interface language.
class OxWidget : public QFrame
{
    Q_OBJECT

public:
    // minimizable and maximizable choose the buttons of the frame.
    explicit OxWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {}, bool minimizable = true,
                      bool maximizable = true);

    OxWidgetHelper *helper() const { return m_helper; }
    void setSizingEnabled(bool enabled);

public slots:
    virtual void retranslate() {}

protected:
    void changeEvent(QEvent *event) override;

private:
    OxWidgetHelper *m_helper;
};
