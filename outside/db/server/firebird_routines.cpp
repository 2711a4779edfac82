// What the Firebird translation and schema use (translator_firebird.cpp): the server's text
// order, its DATEDIFF and DATEPART, which count boundaries and number weeks from Sunday where
// Firebird's own do not, and the server's LIKE pattern turned into Firebird's when it is computed
// in the statement.
#include "outside/db/server/routines.h"

namespace {

// What the functions below raise when they refuse, with the refusal's own text; made before them.
[[maybe_unused]] const bool refusal =
    db::server::add_psql_routine({"MOLTRA_REFUSAL", "CREATE EXCEPTION MOLTRA_REFUSAL 'refused'"});

// As the embedded database's ES_CI_AS: case folded, accents kept, trailing blanks ignored, and
// Spanish order (ñ after n: "nube" < "nz" < "Ñandú"), which UNICODE_CI does not give.
[[maybe_unused]] const bool collation = db::server::add_psql_routine(
    {"ES_CI_AS", "CREATE COLLATION ES_CI_AS FOR UTF8 FROM UNICODE PAD SPACE CASE INSENSITIVE 'LOCALE=es_ES'"});

// The same order with case kept: the server sorts ES_CI_AS texts that differ only in case by it,
// and reads that go on from a row follow that order with it.
[[maybe_unused]] const bool case_exact = db::server::add_psql_routine(
    {"ES_CS_AS", "CREATE COLLATION ES_CS_AS FOR UTF8 FROM UNICODE PAD SPACE 'LOCALE=es_ES'"});

[[maybe_unused]] const bool like = db::server::add_psql_routine({"MOLTRA_LIKE", R"(
CREATE OR ALTER FUNCTION MOLTRA_LIKE (P VARCHAR(8191)) RETURNS VARCHAR(8191) AS
  DECLARE I INTEGER = 1;
  DECLARE N INTEGER;
  DECLARE C VARCHAR(1);
  DECLARE R VARCHAR(8191) = '';
BEGIN
  IF (P IS NULL) THEN RETURN NULL;
  IF (POSITION('[' IN P) = 0 AND POSITION('\' IN P) = 0) THEN RETURN P;
  N = CHAR_LENGTH(P);
  WHILE (I <= N) DO
  BEGIN
    C = SUBSTRING(P FROM I FOR 1);
    IF (C = '[' AND I + 2 <= N AND SUBSTRING(P FROM I + 2 FOR 1) = ']'
        AND SUBSTRING(P FROM I + 1 FOR 1) IN ('%', '_', '[')) THEN
    BEGIN
      R = R || '\' || SUBSTRING(P FROM I + 1 FOR 1);
      I = I + 3;
    END
    ELSE
    BEGIN
      IF (C = '\') THEN R = R || '\\'; ELSE R = R || C;
      I = I + 1;
    END
  END
  RETURN R;
END)"});

[[maybe_unused]] const bool datepart = db::server::add_psql_routine({"MOLTRA_DATEPART", R"(
CREATE OR ALTER FUNCTION MOLTRA_DATEPART (PART VARCHAR(12), D TIMESTAMP) RETURNS INTEGER AS
BEGIN
  IF (D IS NULL) THEN RETURN NULL;
  IF (PART = 'year') THEN RETURN EXTRACT(YEAR FROM D);
  IF (PART = 'quarter') THEN RETURN (EXTRACT(MONTH FROM D) + 2) / 3;
  IF (PART = 'month') THEN RETURN EXTRACT(MONTH FROM D);
  IF (PART = 'dayofyear') THEN RETURN EXTRACT(YEARDAY FROM D) + 1;
  IF (PART = 'day') THEN RETURN EXTRACT(DAY FROM D);
  IF (PART = 'week') THEN
    RETURN (EXTRACT(YEARDAY FROM D) + EXTRACT(WEEKDAY FROM DATEADD(-EXTRACT(YEARDAY FROM D) DAY TO D))) / 7 + 1;
  IF (PART = 'weekday') THEN RETURN EXTRACT(WEEKDAY FROM D) + 1;
  IF (PART = 'hour') THEN RETURN EXTRACT(HOUR FROM D);
  IF (PART = 'minute') THEN RETURN EXTRACT(MINUTE FROM D);
  IF (PART = 'second') THEN RETURN CAST(FLOOR(EXTRACT(SECOND FROM D)) AS INTEGER);
  IF (PART = 'millisecond') THEN RETURN CAST(EXTRACT(MILLISECOND FROM D) AS INTEGER);
  RETURN NULL;
END)"});

// The server answers an int: a larger difference is its overflow error, as on the embedded
// database (functions.cpp), with the same text.
[[maybe_unused]] const bool datediff = db::server::add_psql_routine({"MOLTRA_DATEDIFF", R"(
CREATE OR ALTER FUNCTION MOLTRA_DATEDIFF (PART VARCHAR(12), A TIMESTAMP, B TIMESTAMP) RETURNS BIGINT AS
  DECLARE DAYS BIGINT;
  DECLARE R BIGINT;
BEGIN
  IF (A IS NULL OR B IS NULL) THEN RETURN NULL;
  DAYS = CAST(B AS DATE) - CAST(A AS DATE);
  IF (PART = 'year') THEN R = EXTRACT(YEAR FROM B) - EXTRACT(YEAR FROM A);
  ELSE IF (PART = 'quarter') THEN
    R = (EXTRACT(YEAR FROM B) * 4 + (EXTRACT(MONTH FROM B) - 1) / 3)
      - (EXTRACT(YEAR FROM A) * 4 + (EXTRACT(MONTH FROM A) - 1) / 3);
  ELSE IF (PART = 'month') THEN
    R = (EXTRACT(YEAR FROM B) * 12 + EXTRACT(MONTH FROM B)) - (EXTRACT(YEAR FROM A) * 12 + EXTRACT(MONTH FROM A));
  ELSE IF (PART IN ('day', 'dayofyear', 'weekday')) THEN R = DAYS;
  ELSE IF (PART = 'week') THEN
    R = ((CAST(B AS DATE) - EXTRACT(WEEKDAY FROM B)) - (CAST(A AS DATE) - EXTRACT(WEEKDAY FROM A))) / 7;
  ELSE
  BEGIN
    R = DAYS * 24 + EXTRACT(HOUR FROM B) - EXTRACT(HOUR FROM A);
    IF (PART <> 'hour') THEN
    BEGIN
      R = R * 60 + EXTRACT(MINUTE FROM B) - EXTRACT(MINUTE FROM A);
      IF (PART <> 'minute') THEN
      BEGIN
        R = R * 60 + FLOOR(EXTRACT(SECOND FROM B)) - FLOOR(EXTRACT(SECOND FROM A));
        IF (PART = 'millisecond') THEN
          R = R * 1000 + EXTRACT(MILLISECOND FROM B) - EXTRACT(MILLISECOND FROM A);
        ELSE IF (PART <> 'second') THEN RETURN NULL;
      END
    END
  END
  IF (R < -2147483648 OR R > 2147483647) THEN
    EXCEPTION MOLTRA_REFUSAL 'datediff: the difference overflows an int; use a larger date part';
  RETURN R;
END)"});

}  // namespace
