#include "qtsupport/ActionFactory.h"

#include <QAction>
#include <QWidget>

#include <cstring>
#include <stdexcept>
#include <string>

namespace quadrel {

ActionFactory::ActionFactory(QWidget& window, std::vector<ActionRow> table, std::function<bool()> hasBoards)
    : QObject(&window), m_window(window), m_table(std::move(table)), m_hasBoards(std::move(hasBoards))
{}

const ActionRow& ActionFactory::row(const char* name) const
{
    for (const ActionRow& entry : m_table)
        if (std::strcmp(entry.name, name) == 0)
            return entry;
    throw std::logic_error(std::string("no action named ") + name);
}

QAction* ActionFactory::action(const char* name, QObject* owner)
{
    for (const auto& [entry, made] : m_made)
        if (std::strcmp(entry->name, name) == 0)
            return made;
    return adopt(new QAction(owner ? owner : &m_window), name);
}

QAction* ActionFactory::adopt(QAction* made, const char* name)
{
    const ActionRow& entry = row(name);
    made->setObjectName(QString::fromLatin1(entry.name));
    made->setText(QString::fromUtf8(entry.text));
    if (entry.iconText)
        made->setIconText(QString::fromUtf8(entry.iconText));
    if (entry.toolTip)
        made->setToolTip(QString::fromUtf8(entry.toolTip));
    if (entry.icon != QStyle::SP_CustomBase)
        made->setIcon(m_window.style()->standardIcon(entry.icon));
    made->setShortcuts(entry.keys);
    made->setCheckable(entry.checkable);
    m_window.addAction(made);
    m_made.emplace_back(&entry, made);
    return made;
}

void ActionFactory::updateEnabled() const
{
    const bool boards = m_hasBoards();
    for (const auto& [entry, made] : m_made)
        if (entry->rule == ActionRule::WithBoards)
            made->setEnabled(boards);
}

} // namespace quadrel
