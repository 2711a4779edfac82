/* The C interface of libmoltra.so: another library of the suite looks a procedure up by its
   export name and calls it.

     const moltra_export* e = moltra_find_export("IGUALAR:SIGNO@Fsd");
     moltra_value args[2] = {{MOLTRA_INTEGER, 2}, {MOLTRA_REAL, 0, -3.0}};
     moltra_value result;
     if (e && moltra_call_export(e, args, 2, &result) == MOLTRA_OK) … result.real == 6 …
*/
#ifndef MOLTRA_C_H
#define MOLTRA_C_H

#ifdef __cplusplus
extern "C" {
#endif

enum moltra_kind {
    MOLTRA_NONE = 0,      /* no value: an omitted argument, a procedure without a result */
    MOLTRA_INTEGER = 1,   /* BYTE, SHORT, LONG, DATE (day number) */
    MOLTRA_REAL = 2,
    MOLTRA_TEXT = 3,      /* STRING, CSTRING: UTF-8, zero-terminated */
    MOLTRA_DECIMAL = 4,   /* exact decimal as text: "-12.50" */
    MOLTRA_OBJECT = 5     /* a class reference (an ErrorClass, an INIClass, …) or NULL */
};

typedef struct moltra_value {
    int kind;
    long long integer;
    double real;
    const char* text;
    void* object;
} moltra_value;

typedef struct moltra_export {
    const char* name;     /* the exact export name */
    const char* codes;    /* its argument codes, the part after "@F" */
    int arg_count;
    const void* handle;   /* the library's own; do not touch */
} moltra_export;

enum moltra_status {
    MOLTRA_OK = 0,
    MOLTRA_BAD_EXPORT = 1,      /* NULL or not an export of this library */
    MOLTRA_BAD_ARGUMENTS = 2,   /* too many, or a required one missing */
    MOLTRA_FAILED = 3           /* the procedure failed; see moltra_last_error() */
};

/* The export of that exact name (case does not matter), or NULL. The answer lives as long as the
   library. */
const moltra_export* moltra_find_export(const char* name);

/* Runs the procedure on the calling thread. Texts of the result and of by-reference arguments
   written back stay valid until the next call on the same thread. */
int moltra_call_export(const moltra_export* e, moltra_value* args, int count, moltra_value* result);

/* Why the calling thread's last call did not return MOLTRA_OK ("" after a good call). */
const char* moltra_last_error(void);

#ifdef __cplusplus
}
#endif

#endif
