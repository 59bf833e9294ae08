// The PostgreSQL client library is opened the first time a server store is
// used. Linked directly it was mapped and bound, with the Kerberos, LDAP and
// TLS libraries it needs, at every start, also for the file stores that
// never use it. These functions stand in for the ones the data layer calls
// and forward to the library; a function the layer starts to call needs a
// line here (the link fails until it has one).
#include "data/DbError.h"

#include <libpq-fe.h>

#include <dlfcn.h>

namespace
{

// The library is named by its major-version soname so it loads without the development link.
const char kLibrary[] = "libpq.so.5";
// The message thrown by PQconnectdb and returned by the error-text forwarders while the library is
// missing.
const char kNotLoaded[] = "The PostgreSQL client library libpq.so.5 could not be loaded.";

// The function-local static means dlopen is tried once, on first use, and its initialisation is
// thread-safe. A failed load stays null for the whole process and is not retried, and the handle
// is never closed.
void* library()
{
    // RTLD_NOW binds every symbol at once, so a missing dependency fails here instead of at a
    // later call. dlsym on this handle searches libpq and its dependencies, so it finds libpq's
    // own functions and not these forwarders of the same names.
    static void* const handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    return handle;
}

// Gives null when the library did not load or lacks the symbol. Each caller then returns its
// fallback value.
template <class Function> Function resolve(const char* name)
{
    void* handle = library();
    // A void* becomes a function pointer through reinterpret_cast, which POSIX dlsym use requires.
    return handle ? reinterpret_cast<Function>(dlsym(handle, name)) : nullptr;
}

} // namespace

// Without the library nothing is connected, so the functions that need a
// connection or a result are not reached; they answer as for none.
#define KERVALA_PQ(Result, Name, Parameters, Arguments, Missing)                                             \
    extern "C" Result Name Parameters                                                                        \
    {                                                                                                        \
        static const auto function = resolve<decltype(&Name)>(#Name);                                        \
        if (!function)                                                                                       \
            return Missing;                                                                                  \
        return function Arguments;                                                                           \
    }
// The void forwarders simply do nothing without the library; PQfinish or PQclear then have nothing
// to release.
#define KERVALA_PQ_VOID(Name, Parameters, Arguments)                                                         \
    extern "C" void Name Parameters                                                                          \
    {                                                                                                        \
        static const auto function = resolve<decltype(&Name)>(#Name);                                        \
        if (function)                                                                                        \
            function Arguments;                                                                              \
    }

// PQconnectdb throws instead of returning null: PgConnect reads a null connection as out of
// memory, whereas this message says the library is missing.
extern "C" PGconn* PQconnectdb(const char* conninfo)
{
    // decltype of the libpq-fe.h declaration gives the pointer type. Each forwarder resolves its
    // symbol once, at its first call.
    static const auto function = resolve<decltype(&PQconnectdb)>("PQconnectdb");
    if (!function)
        throw DbError(QString::fromLatin1(kNotLoaded));
    return function(conninfo);
}

extern "C" PQconninfoOption* PQconninfoParse(const char* conninfo, char** errmsg)
{
    static const auto function = resolve<decltype(&PQconninfoParse)>("PQconninfoParse");
    if (!function) {
        // A null result with errmsg set is how libpq reports a parse failure, so callers show this
        // message the usual way.
        if (errmsg)
            *errmsg = const_cast<char*>(kNotLoaded); // PQfreemem of it does nothing without the library
        return nullptr;
    }
    return function(conninfo, errmsg);
}

// Each line defines one forwarder. The value given without the library reads as a failure or an
// absence: PQstatus gives CONNECTION_BAD, PQresultStatus gives PGRES_FATAL_ERROR, PQgetisnull
// gives 1 and the counts give 0.
KERVALA_PQ_VOID(PQfinish, (PGconn * conn), (conn))
KERVALA_PQ_VOID(PQfreemem, (void* ptr), (ptr))
KERVALA_PQ_VOID(PQclear, (PGresult * res), (res))
KERVALA_PQ_VOID(PQconninfoFree, (PQconninfoOption * connOptions), (connOptions))
KERVALA_PQ(char*, PQerrorMessage, (const PGconn* conn), (conn), const_cast<char*>(kNotLoaded))
KERVALA_PQ(const char*, PQparameterStatus, (const PGconn* conn, const char* paramName), (conn, paramName),
           nullptr)
KERVALA_PQ(PGresult*, PQexecParams,
           (PGconn * conn, const char* command, int nParams, const Oid* paramTypes,
            const char* const* paramValues, const int* paramLengths, const int* paramFormats,
            int resultFormat),
           (conn, command, nParams, paramTypes, paramValues, paramLengths, paramFormats, resultFormat),
           nullptr)
KERVALA_PQ(PGresult*, PQprepare,
           (PGconn * conn, const char* stmtName, const char* query, int nParams, const Oid* paramTypes),
           (conn, stmtName, query, nParams, paramTypes), nullptr)
KERVALA_PQ(PGresult*, PQexecPrepared,
           (PGconn * conn, const char* stmtName, int nParams, const char* const* paramValues,
            const int* paramLengths, const int* paramFormats, int resultFormat),
           (conn, stmtName, nParams, paramValues, paramLengths, paramFormats, resultFormat), nullptr)
KERVALA_PQ(PGresult*, PQexec, (PGconn * conn, const char* query), (conn, query), nullptr)
KERVALA_PQ(unsigned char*, PQunescapeBytea, (const unsigned char* strtext, size_t* retbuflen),
           (strtext, retbuflen), nullptr)
KERVALA_PQ(ConnStatusType, PQstatus, (const PGconn* conn), (conn), CONNECTION_BAD)
KERVALA_PQ(PQnoticeProcessor, PQsetNoticeProcessor, (PGconn * conn, PQnoticeProcessor proc, void* arg),
           (conn, proc, arg), nullptr)
KERVALA_PQ(int, PQsetClientEncoding, (PGconn * conn, const char* encoding), (conn, encoding), -1)
KERVALA_PQ(ExecStatusType, PQresultStatus, (const PGresult* res), (res), PGRES_FATAL_ERROR)
KERVALA_PQ(char*, PQresultErrorMessage, (const PGresult* res), (res), const_cast<char*>(kNotLoaded))
KERVALA_PQ(char*, PQport, (const PGconn* conn), (conn), nullptr)
KERVALA_PQ(char*, PQhost, (const PGconn* conn), (conn), nullptr)
KERVALA_PQ(char*, PQdb, (const PGconn* conn), (conn), nullptr)
KERVALA_PQ(int, PQntuples, (const PGresult* res), (res), 0)
KERVALA_PQ(int, PQnfields, (const PGresult* res), (res), 0)
KERVALA_PQ(char*, PQgetvalue, (const PGresult* res, int tup_num, int field_num), (res, tup_num, field_num),
           nullptr)
KERVALA_PQ(int, PQgetlength, (const PGresult* res, int tup_num, int field_num), (res, tup_num, field_num), 0)
KERVALA_PQ(int, PQgetisnull, (const PGresult* res, int tup_num, int field_num), (res, tup_num, field_num), 1)
KERVALA_PQ(Oid, PQftype, (const PGresult* res, int field_num), (res, field_num), 0)
KERVALA_PQ(char*, PQfname, (const PGresult* res, int field_num), (res, field_num), nullptr)
KERVALA_PQ(char*, PQcmdTuples, (PGresult * res), (res), nullptr)
KERVALA_PQ(char*, PQcmdStatus, (PGresult * res), (res), nullptr)
