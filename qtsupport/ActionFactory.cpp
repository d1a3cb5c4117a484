#include "qtsupport/ActionFactory.h"

#include <QAction>
#include <QWidget>

#include <cstring>
#include <stdexcept>
#include <string>

namespace quadrel {

ActionFactory::ActionFactory(QWidget& window, std::vector<ActionSpec> table, std::function<bool()> hasBoards)
    : QObject(&window), m_window(window), m_table(std::move(table)), m_hasBoards(std::move(hasBoards))
{}

const ActionSpec& ActionFactory::row(const char* name) const
{
    for (const ActionSpec& spec : m_table)
        if (std::strcmp(spec.name, name) == 0)
            return spec;
    throw std::logic_error(std::string("no action named ") + name);
}

QAction* ActionFactory::action(const char* name, QObject* owner)
{
    for (const auto& [spec, made] : m_made)
        if (std::strcmp(spec->name, name) == 0)
            return made;
    return adopt(new QAction(owner ? owner : &m_window), name);
}

QAction* ActionFactory::adopt(QAction* made, const char* name)
{
    const ActionSpec& spec = row(name);
    made->setObjectName(QString::fromLatin1(spec.name));
    made->setText(QString::fromUtf8(spec.text));
    if (spec.iconText)
        made->setIconText(QString::fromUtf8(spec.iconText));
    if (spec.toolTip)
        made->setToolTip(QString::fromUtf8(spec.toolTip));
    if (spec.icon != QStyle::SP_CustomBase)
        made->setIcon(m_window.style()->standardIcon(spec.icon));
    made->setShortcuts(spec.keys);
    made->setCheckable(spec.checkable);
    m_window.addAction(made);
    m_made.emplace_back(&spec, made);
    return made;
}

void ActionFactory::updateEnabled() const
{
    const bool boards = m_hasBoards();
    for (const auto& [spec, made] : m_made)
        if (spec->rule == ActionRule::WithBoards)
            made->setEnabled(boards);
}

} // namespace quadrel
