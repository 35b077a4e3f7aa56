#pragma once

#include "items/oxmtaskitemmodel.h"

#include <QAbstractItemModelTester>

// A task model watched by Qt's model tester for as long as it lives; tests make one afresh in init().
struct ModelUnderTest
{
    OxmTaskItemModel model;
    QAbstractItemModelTester tester{&model};
};
