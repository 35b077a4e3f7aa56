#pragma once

#include <QFileInfo>
#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

// One skin: a folder of pictures with an optional "skin.ini" of named values.
class OxSkin
{
public:
    explicit OxSkin(const QString &folder);

    QString name() const;
    QString folder() const;

    // Where the picture of that bare file name lies in this skin. Callers test exists().
    QFileInfo fileInfo(const QString &name) const;
    // A value of the skin's "skin.ini", empty when absent.
    QString property(const QString &name) const;

private:
    QString m_folder;
    QHash<QString, QString> m_properties;
};

// Holds the current skin of the process and tells when the user switches skins. Lives on the GUI thread.
class OxSkinManager : public QObject
{
    Q_OBJECT

public:
    static OxSkinManager *instance();

    // The current skin; never null.
    OxSkin *currentSkin() const;
    // The names of the installed skins.
    QStringList skinNames() const;
    // Switches to the installed skin of that name and stores the choice. False when there is none.
    bool setCurrentSkin(const QString &name);

    // The folder that holds the installed skins, one subfolder each.
    static QString skinsFolder();

signals:
    void skinChanged(OxSkin *skin);

private:
    OxSkinManager();
    ~OxSkinManager() override;

    std::unique_ptr<OxSkin> m_skin;
};
