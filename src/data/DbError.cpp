/*
 * Turns any caught exception into report text, preferring DbError's own message.
 */
#include "data/DbError.h"

QString ExceptionText(const std::exception& e)
{
    if (const auto* db = dynamic_cast<const DbError*>(&e))
        return db->message();
    return QString::fromLocal8Bit(e.what());
}
