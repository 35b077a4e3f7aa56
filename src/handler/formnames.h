#pragma once

#include <QAnyStringView>

// The hand-built forms of the handler's dialogs give each widget and layout the object name by which the dialog, its
// option lookups and its tests find it.
namespace Form {

template <typename Part>
Part *named(Part *part, QAnyStringView name)
{
    part->setObjectName(name);
    return part;
}

} // namespace Form
