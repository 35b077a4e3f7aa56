#include "items/converttaskproductinfo.h"

ConvertTaskProductInfo *ConvertTaskProductInfo::instance()
{
    // Never destroyed: readers may ask while the process shuts down.
    static ConvertTaskProductInfo *const info = new ConvertTaskProductInfo;
    return info;
}
