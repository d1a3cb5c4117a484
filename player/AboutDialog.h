// The About window: program picture, name, slogan and the website link.
#pragma once

#include <QDialog>

namespace quadrel {

class Prompts;

class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    AboutDialog(Prompts& prompts, QWidget* parent = nullptr);

    // The address behind the link, a setting of the build.
    static QString WebsiteAddress();
    void LinkClick();

private:
    Prompts& m_prompts;
};

} // namespace quadrel
