-- The functions schema of the PostgreSQL back end: the Oracle functions and operators the
-- system's SQL uses, with the results the embedded back end gives. Sessions search it before
-- pg_catalog (search_path kapro_sys, pg_catalog, public), so its functions and operators
-- take the place of the server's own where both have the same argument types.
-- The connection installs it when the schema is missing or was made from another text. Bodies name
-- the server's own operators where this schema's would be found first.
CREATE SCHEMA IF NOT EXISTS kapro_sys;
GRANT USAGE ON SCHEMA kapro_sys TO PUBLIC;
-- The system's first schema, home of the routines the server runs (KAPRO.PKG__F).
CREATE SCHEMA IF NOT EXISTS kapro;

CREATE OR REPLACE VIEW kapro_sys.dual AS SELECT 'X'::varchar(1) AS dummy;
GRANT SELECT ON kapro_sys.dual TO PUBLIC;

-- An operator is made once and kept: it calls its function, whose body a later text replaces,
-- and the views and indexes that use it keep it when the schema is installed again.
CREATE OR REPLACE FUNCTION kapro_sys.make_operator(op text, l text, r text, f text) RETURNS void
  LANGUAGE plpgsql AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_operator
                  WHERE oprnamespace = 'kapro_sys'::regnamespace AND oprname = op
                    AND oprleft = l::regtype AND oprright = r::regtype) THEN
    EXECUTE format('CREATE OPERATOR kapro_sys.%s (LEFTARG = %s, RIGHTARG = %s, FUNCTION = %s)',
                   op, l, r, f);
  END IF;
END $$;

-- SYSDATE, USER and UID of the session in views and in the routines the server runs
-- (statements bind the session's values instead): SYSDATE is the client's own clock where it
-- set one (kapro.sysdate), else the server's.
CREATE OR REPLACE FUNCTION kapro_sys.ksysdate() RETURNS timestamp
  LANGUAGE sql STABLE AS $$
    SELECT coalesce(nullif(current_setting('kapro.sysdate', true), '')::timestamp(0),
                    localtimestamp(0)) $$;
CREATE OR REPLACE FUNCTION kapro_sys.kuser() RETURNS text
  LANGUAGE sql STABLE AS $$
    SELECT coalesce(nullif(current_setting('kapro.user', true), ''), upper(session_user::text)) $$;
CREATE OR REPLACE FUNCTION kapro_sys.kuid() RETURNS bigint
  LANGUAGE sql STABLE AS $$ SELECT nullif(current_setting('kapro.uid', true), '')::bigint $$;

-- Dates: day arithmetic as the system writes it (date + n, date - n, date - date in days).
CREATE OR REPLACE FUNCTION kapro_sys.date_plus(d timestamp, n numeric) RETURNS timestamp
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT d + n * interval '1 day' $$;
CREATE OR REPLACE FUNCTION kapro_sys.plus_date(n numeric, d timestamp) RETURNS timestamp
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT d + n * interval '1 day' $$;
CREATE OR REPLACE FUNCTION kapro_sys.date_minus(d timestamp, n numeric) RETURNS timestamp
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT d - n * interval '1 day' $$;
CREATE OR REPLACE FUNCTION kapro_sys.date_diff(a timestamp, b timestamp) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT extract(epoch FROM a OPERATOR(pg_catalog.-) b) / 86400 $$;
SELECT kapro_sys.make_operator('+', 'timestamp', 'numeric', 'kapro_sys.date_plus');
SELECT kapro_sys.make_operator('+', 'numeric', 'timestamp', 'kapro_sys.plus_date');
SELECT kapro_sys.make_operator('-', 'timestamp', 'numeric', 'kapro_sys.date_minus');
SELECT kapro_sys.make_operator('-', 'timestamp', 'timestamp', 'kapro_sys.date_diff');

-- The pictures and conversions of the system (the module kapro_pg, built from the sources
-- the embedded back end runs): numbers as doubles, dates as day counts since 1899-12-30.
CREATE OR REPLACE FUNCTION kapro_sys.kx_number_text(double precision) RETURNS text
  AS 'kapro_pg', 'kx_number_text' LANGUAGE C IMMUTABLE STRICT;
CREATE OR REPLACE FUNCTION kapro_sys.kx_format_number(double precision, text) RETURNS text
  AS 'kapro_pg', 'kx_format_number' LANGUAGE C IMMUTABLE STRICT;
CREATE OR REPLACE FUNCTION kapro_sys.kx_text_number(text, text) RETURNS double precision
  AS 'kapro_pg', 'kx_text_number' LANGUAGE C IMMUTABLE;
CREATE OR REPLACE FUNCTION kapro_sys.kx_format_date(double precision, text) RETURNS text
  AS 'kapro_pg', 'kx_format_date' LANGUAGE C IMMUTABLE STRICT;
CREATE OR REPLACE FUNCTION kapro_sys.kx_parse_date(text, text, double precision)
  RETURNS double precision AS 'kapro_pg', 'kx_parse_date' LANGUAGE C IMMUTABLE STRICT;
CREATE OR REPLACE FUNCTION kapro_sys.kx_upper(text) RETURNS text
  AS 'kapro_pg', 'kx_upper' LANGUAGE C IMMUTABLE STRICT;
CREATE OR REPLACE FUNCTION kapro_sys.kx_lower(text) RETURNS text
  AS 'kapro_pg', 'kx_lower' LANGUAGE C IMMUTABLE STRICT;
-- Before 1899-12-30 the whole days count back and the time of day still forward: 06:00 of
-- 1899-12-29 is -1.25.
CREATE OR REPLACE FUNCTION kapro_sys.days(d timestamp) RETURNS double precision
  LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN l >= 0 THEN l ELSE floor(l) - (l - floor(l)) END
      FROM (SELECT (extract(epoch FROM d OPERATOR(pg_catalog.-) timestamp '1899-12-30') / 86400)
                   ::float8 AS l) s $$;
CREATE OR REPLACE FUNCTION kapro_sys.from_days(n double precision) RETURNS timestamp
  LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT (timestamp '1899-12-30' + trunc(n) * interval '1 day'
            + round((abs(n - trunc(n)) * 86400000)::numeric) * interval '1 millisecond')
           ::timestamp(0) $$;
CREATE OR REPLACE FUNCTION kapro_sys.date_format() RETURNS text
  LANGUAGE sql STABLE AS $$
    SELECT coalesce(nullif(current_setting('kapro.date_format', true), ''), 'DD/MM/YYYY') $$;

-- Texts of values as the system writes them: numbers in their shortest form with a decimal
-- comma, dates in the session's date format (kapro.date_format).
CREATE OR REPLACE FUNCTION kapro_sys.ktext(x text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT x $$;
CREATE OR REPLACE FUNCTION kapro_sys.ktext(x numeric) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.kx_number_text(x::float8) $$;
CREATE OR REPLACE FUNCTION kapro_sys.ktext(x double precision) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.kx_number_text(x) $$;
CREATE OR REPLACE FUNCTION kapro_sys.ktext(x timestamp) RETURNS text
  LANGUAGE sql STABLE AS $$ SELECT kapro_sys.kx_format_date(kapro_sys.days(x), kapro_sys.date_format()) $$;
-- a || b || c: Null is an empty text, and an empty result is Null. STABLE as array_to_string
-- is, so the server puts the body in place of the call.
CREATE OR REPLACE FUNCTION kapro_sys.kcat(VARIADIC parts text[]) RETURNS text
  LANGUAGE sql STABLE AS $$ SELECT nullif(array_to_string(parts, ''), '') $$;

-- LISTAGG(value, separator) WITHIN GROUP (ORDER BY value), as the dialect maps it: the group's
-- values (array_agg) without Nulls, in their own order, written as || writes them.
CREATE OR REPLACE FUNCTION kapro_sys.listagg(v anyarray, sep text) RETURNS text
  LANGUAGE sql STABLE AS $$
    SELECT nullif(string_agg(kapro_sys.ktext(x), sep ORDER BY x), '')
    FROM unnest(v) AS u(x) WHERE x IS NOT NULL $$;
CREATE OR REPLACE FUNCTION kapro_sys.listagg_distinct(v anyarray, sep text) RETURNS text
  LANGUAGE sql STABLE AS $$
    SELECT nullif(string_agg(kapro_sys.ktext(x), sep ORDER BY x), '')
    FROM (SELECT DISTINCT x FROM unnest(v) AS u(x) WHERE x IS NOT NULL) d $$;

-- Texts: an empty result is Null.
CREATE OR REPLACE FUNCTION kapro_sys.ktrim(x text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.btrim(x), '') $$;
CREATE OR REPLACE FUNCTION kapro_sys.ktrim(x text, s text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.btrim(x, s), '') $$;
CREATE OR REPLACE FUNCTION kapro_sys.ltrim(x text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.ltrim(x), '') $$;
CREATE OR REPLACE FUNCTION kapro_sys.ltrim(x text, s text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.ltrim(x, s), '') $$;
CREATE OR REPLACE FUNCTION kapro_sys.rtrim(x text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.rtrim(x), '') $$;
CREATE OR REPLACE FUNCTION kapro_sys.rtrim(x text, s text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.rtrim(x, s), '') $$;
-- Each argument once (the server's REPLACE of an empty text gives x), so the server puts the
-- body in place of the call whatever the arguments cost.
CREATE OR REPLACE FUNCTION kapro_sys.replace(x text, s text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.replace(x, coalesce(s, ''), ''), '') $$;
CREATE OR REPLACE FUNCTION kapro_sys.replace(x text, s text, r text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$
    SELECT nullif(pg_catalog.replace(x, coalesce(s, ''), coalesce(r, '')), '') $$;
CREATE OR REPLACE FUNCTION kapro_sys.lpad(x text, n integer) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.lpad(x, n), '') $$;
CREATE OR REPLACE FUNCTION kapro_sys.lpad(x text, n integer, p text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.lpad(x, n, p), '') $$;
CREATE OR REPLACE FUNCTION kapro_sys.lpad(x numeric, n integer) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.lpad(kapro_sys.ktext(x), n) $$;
CREATE OR REPLACE FUNCTION kapro_sys.lpad(x numeric, n integer, p text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.lpad(kapro_sys.ktext(x), n, p) $$;
CREATE OR REPLACE FUNCTION kapro_sys.rpad(x text, n integer) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.rpad(x, n), '') $$;
CREATE OR REPLACE FUNCTION kapro_sys.rpad(x text, n integer, p text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT nullif(pg_catalog.rpad(x, n, p), '') $$;
CREATE OR REPLACE FUNCTION kapro_sys.rpad(x numeric, n integer) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.rpad(kapro_sys.ktext(x), n) $$;
CREATE OR REPLACE FUNCTION kapro_sys.rpad(x numeric, n integer, p text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.rpad(kapro_sys.ktext(x), n, p) $$;
-- SUBSTR: a start of 0 is 1, a negative start counts from the end.
CREATE OR REPLACE FUNCTION kapro_sys.substr(x text, p numeric, n numeric DEFAULT NULL)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
      WHEN x IS NULL OR p IS NULL OR (n IS NOT NULL AND n < 1) THEN NULL
      ELSE nullif(pg_catalog.substr(x,
             CASE WHEN trunc(p) > 0 THEN trunc(p)::int
                  WHEN trunc(p) = 0 THEN 1
                  WHEN -trunc(p) > length(x) THEN length(x) + 2
                  ELSE length(x) + trunc(p)::int + 1 END,
             coalesce(trunc(n)::int, greatest(length(x), 1))), '')
    END $$;
CREATE OR REPLACE FUNCTION kapro_sys.substr(x numeric, p numeric, n numeric DEFAULT NULL)
  RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.substr(kapro_sys.ktext(x), p, n) $$;
-- The server's own SUBSTR(text, integer [, integer]) would be an exact match for literals.
CREATE OR REPLACE FUNCTION kapro_sys.substr(x text, p integer) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.substr(x, p::numeric, NULL::numeric) $$;
CREATE OR REPLACE FUNCTION kapro_sys.substr(x text, p integer, n integer) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.substr(x, p::numeric, n::numeric) $$;
CREATE OR REPLACE FUNCTION kapro_sys.length(x numeric) RETURNS integer
  LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.length(kapro_sys.ktext(x)) $$;
-- INSTR(x, s [, start [, occurrence]]): a negative start searches backwards from the end. The
-- first occurrence from the start or the last one (start -1) is the server's STRPOS, which the
-- server puts in place of the call; other searches walk the text (instr_scan).
CREATE OR REPLACE FUNCTION kapro_sys.instr(x text, s text, start integer DEFAULT 1,
                                           occurrence integer DEFAULT 1)
  RETURNS integer LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
      WHEN occurrence IS DISTINCT FROM 1 OR start IS NULL OR start NOT IN (1, -1) OR s = ''
        THEN kapro_sys.instr_scan(x, s, start, occurrence)
      WHEN start = 1 THEN pg_catalog.strpos(x, s)
      WHEN pg_catalog.strpos(pg_catalog.reverse(x), pg_catalog.reverse(s)) = 0 THEN 0
      ELSE pg_catalog.length(x) - pg_catalog.strpos(pg_catalog.reverse(x), pg_catalog.reverse(s))
           - pg_catalog.length(s) + 2
    END $$;
CREATE OR REPLACE FUNCTION kapro_sys.instr_scan(x text, s text, start integer, occurrence integer)
  RETURNS integer LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  pos integer;
  found integer := 0;
  n integer := length(x);
  m integer := length(s);
BEGIN
  IF x IS NULL OR s IS NULL OR start IS NULL OR occurrence IS NULL THEN RETURN NULL; END IF;
  IF start = 0 OR occurrence < 1 THEN RETURN 0; END IF;
  IF start > 0 THEN
    pos := start;
    WHILE pos + m - 1 <= n LOOP
      IF pg_catalog.substr(x, pos, m) = s THEN
        found := found + 1;
        IF found = occurrence THEN RETURN pos; END IF;
      END IF;
      pos := pos + 1;
    END LOOP;
  ELSE
    pos := n + start + 1;
    IF pos + m - 1 > n THEN pos := n - m + 1; END IF;
    WHILE pos >= 1 LOOP
      IF pg_catalog.substr(x, pos, m) = s THEN
        found := found + 1;
        IF found = occurrence THEN RETURN pos; END IF;
      END IF;
      pos := pos - 1;
    END LOOP;
  END IF;
  RETURN 0;
END $$;
-- Numbers where the system's SQL hands them to text functions (INSTR(12345, 4)).
CREATE OR REPLACE FUNCTION kapro_sys.instr(x numeric, s numeric) RETURNS integer
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.instr(kapro_sys.ktext(x), kapro_sys.ktext(s)) $$;
CREATE OR REPLACE FUNCTION kapro_sys.replace(x numeric, s numeric) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.replace(kapro_sys.ktext(x), kapro_sys.ktext(s)) $$;
CREATE OR REPLACE FUNCTION kapro_sys.replace(x numeric, s numeric, r numeric) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$
    SELECT kapro_sys.replace(kapro_sys.ktext(x), kapro_sys.ktext(s), kapro_sys.ktext(r)) $$;
CREATE OR REPLACE FUNCTION kapro_sys.replace(x numeric, s text, r text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.replace(kapro_sys.ktext(x), s, r) $$;
-- A text in a sum is a number ('1' || '2' + 1 is 13).
CREATE OR REPLACE FUNCTION kapro_sys.text_plus(a text, b numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT kapro_sys.to_number(a) + b $$;
CREATE OR REPLACE FUNCTION kapro_sys.plus_text(a numeric, b text) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT a + kapro_sys.to_number(b) $$;
CREATE OR REPLACE FUNCTION kapro_sys.text_minus(a text, b numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT kapro_sys.to_number(a) - b $$;
CREATE OR REPLACE FUNCTION kapro_sys.minus_text(a numeric, b text) RETURNS numeric
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT a - kapro_sys.to_number(b) $$;
SELECT kapro_sys.make_operator('+', 'text', 'numeric', 'kapro_sys.text_plus');
SELECT kapro_sys.make_operator('+', 'numeric', 'text', 'kapro_sys.plus_text');
SELECT kapro_sys.make_operator('-', 'text', 'numeric', 'kapro_sys.text_minus');
SELECT kapro_sys.make_operator('-', 'numeric', 'text', 'kapro_sys.minus_text');
-- A text stored in a number or date column is converted, as the system's SQL expects (a Null of
-- a UNION is a text to the server).
DO $$
DECLARE
  pair text[];
BEGIN
  FOREACH pair SLICE 1 IN ARRAY ARRAY[['text', 'numeric'], ['varchar', 'numeric'],
                                      ['text', 'timestamp'], ['varchar', 'timestamp']] LOOP
    IF NOT EXISTS (SELECT 1 FROM pg_cast WHERE castsource = pair[1]::regtype
                                           AND casttarget = pair[2]::regtype) THEN
      EXECUTE format('CREATE CAST (%s AS %s) WITH INOUT AS ASSIGNMENT', pair[1], pair[2]);
    END IF;
  END LOOP;
END $$;

-- A text compared with a number is read as a number, as the system's SQL expects.
CREATE OR REPLACE FUNCTION kapro_sys.num_eq_text(a numeric, b text) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT a OPERATOR(pg_catalog.=) kapro_sys.to_number(b) $$;
CREATE OR REPLACE FUNCTION kapro_sys.text_eq_num(a text, b numeric) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT kapro_sys.to_number(a) OPERATOR(pg_catalog.=) b $$;
SELECT kapro_sys.make_operator('=', 'numeric', 'text', 'kapro_sys.num_eq_text');
SELECT kapro_sys.make_operator('=', 'text', 'numeric', 'kapro_sys.text_eq_num');
CREATE OR REPLACE FUNCTION kapro_sys.num_ne_text(a numeric, b text) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT a OPERATOR(pg_catalog.<>) kapro_sys.to_number(b) $$;
CREATE OR REPLACE FUNCTION kapro_sys.text_ne_num(a text, b numeric) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT kapro_sys.to_number(a) OPERATOR(pg_catalog.<>) b $$;
SELECT kapro_sys.make_operator('<>', 'numeric', 'text', 'kapro_sys.num_ne_text');
SELECT kapro_sys.make_operator('<>', 'text', 'numeric', 'kapro_sys.text_ne_num');
CREATE OR REPLACE FUNCTION kapro_sys.num_lt_text(a numeric, b text) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT a OPERATOR(pg_catalog.<) kapro_sys.to_number(b) $$;
CREATE OR REPLACE FUNCTION kapro_sys.text_lt_num(a text, b numeric) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT kapro_sys.to_number(a) OPERATOR(pg_catalog.<) b $$;
SELECT kapro_sys.make_operator('<', 'numeric', 'text', 'kapro_sys.num_lt_text');
SELECT kapro_sys.make_operator('<', 'text', 'numeric', 'kapro_sys.text_lt_num');
CREATE OR REPLACE FUNCTION kapro_sys.num_gt_text(a numeric, b text) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT a OPERATOR(pg_catalog.>) kapro_sys.to_number(b) $$;
CREATE OR REPLACE FUNCTION kapro_sys.text_gt_num(a text, b numeric) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT kapro_sys.to_number(a) OPERATOR(pg_catalog.>) b $$;
SELECT kapro_sys.make_operator('>', 'numeric', 'text', 'kapro_sys.num_gt_text');
SELECT kapro_sys.make_operator('>', 'text', 'numeric', 'kapro_sys.text_gt_num');
CREATE OR REPLACE FUNCTION kapro_sys.num_le_text(a numeric, b text) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT a OPERATOR(pg_catalog.<=) kapro_sys.to_number(b) $$;
CREATE OR REPLACE FUNCTION kapro_sys.text_le_num(a text, b numeric) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT kapro_sys.to_number(a) OPERATOR(pg_catalog.<=) b $$;
SELECT kapro_sys.make_operator('<=', 'numeric', 'text', 'kapro_sys.num_le_text');
SELECT kapro_sys.make_operator('<=', 'text', 'numeric', 'kapro_sys.text_le_num');
CREATE OR REPLACE FUNCTION kapro_sys.num_ge_text(a numeric, b text) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT a OPERATOR(pg_catalog.>=) kapro_sys.to_number(b) $$;
CREATE OR REPLACE FUNCTION kapro_sys.text_ge_num(a text, b numeric) RETURNS boolean
  LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT kapro_sys.to_number(a) OPERATOR(pg_catalog.>=) b $$;
SELECT kapro_sys.make_operator('>=', 'numeric', 'text', 'kapro_sys.num_ge_text');
SELECT kapro_sys.make_operator('>=', 'text', 'numeric', 'kapro_sys.text_ge_num');
CREATE OR REPLACE FUNCTION kapro_sys.nvl2(x anyelement, a anycompatible, b anycompatible)
  RETURNS anycompatible LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN x IS NOT NULL THEN a ELSE b END $$;

-- Numbers and dates: TRUNC, ROUND (numeric rounds half away from zero), TO_NUMBER.
CREATE OR REPLACE FUNCTION kapro_sys.trunc(d timestamp) RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', d) $$;
CREATE OR REPLACE FUNCTION kapro_sys.trunc(d timestamp, unit text) RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE upper(coalesce(unit, 'DD'))
      WHEN 'DD' THEN date_trunc('day', d) WHEN 'DDD' THEN date_trunc('day', d)
      WHEN 'J' THEN date_trunc('day', d)
      WHEN 'MM' THEN date_trunc('month', d) WHEN 'MON' THEN date_trunc('month', d)
      WHEN 'MONTH' THEN date_trunc('month', d) WHEN 'RM' THEN date_trunc('month', d)
      WHEN 'YYYY' THEN date_trunc('year', d) WHEN 'YYY' THEN date_trunc('year', d)
      WHEN 'YY' THEN date_trunc('year', d) WHEN 'Y' THEN date_trunc('year', d)
      WHEN 'YEAR' THEN date_trunc('year', d) WHEN 'SYYYY' THEN date_trunc('year', d)
      WHEN 'RRRR' THEN date_trunc('year', d) WHEN 'RR' THEN date_trunc('year', d)
      WHEN 'Q' THEN date_trunc('quarter', d)
      WHEN 'HH' THEN date_trunc('hour', d) WHEN 'HH12' THEN date_trunc('hour', d)
      WHEN 'HH24' THEN date_trunc('hour', d)
      WHEN 'MI' THEN date_trunc('minute', d)
      -- The week's first day, a Sunday.
      WHEN 'D' THEN date_trunc('day', d) - extract(dow FROM d)::int * interval '1 day'
      WHEN 'DY' THEN date_trunc('day', d) - extract(dow FROM d)::int * interval '1 day'
      WHEN 'DAY' THEN date_trunc('day', d) - extract(dow FROM d)::int * interval '1 day'
    END $$;
CREATE OR REPLACE FUNCTION kapro_sys.round(x double precision) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.round(x::numeric) $$;
CREATE OR REPLACE FUNCTION kapro_sys.round(x double precision, n integer) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.round(x::numeric, n) $$;
CREATE OR REPLACE FUNCTION kapro_sys.trunc(x double precision) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.trunc(x::numeric) $$;
CREATE OR REPLACE FUNCTION kapro_sys.trunc(x double precision, n integer) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.trunc(x::numeric, n) $$;
-- FLOOR, CEIL and MOD on decimals, a double read at 15 digits as ROUND and TRUNC read it;
-- MOD(m, 0) is m.
CREATE OR REPLACE FUNCTION kapro_sys.floor(x double precision) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.floor(x::numeric) $$;
CREATE OR REPLACE FUNCTION kapro_sys.ceil(x double precision) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$ SELECT pg_catalog.ceil(x::numeric) $$;
CREATE OR REPLACE FUNCTION kapro_sys.mod(m numeric, n numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN n = 0 THEN m ELSE pg_catalog.mod(m, n) END $$;
CREATE OR REPLACE FUNCTION kapro_sys.mod(m bigint, n bigint) RETURNS bigint
  LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN n = 0 THEN m ELSE pg_catalog.mod(m, n) END $$;
CREATE OR REPLACE FUNCTION kapro_sys.mod(m integer, n integer) RETURNS integer
  LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN n = 0 THEN m ELSE pg_catalog.mod(m, n) END $$;
CREATE OR REPLACE FUNCTION kapro_sys.mod(m double precision, n double precision) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.mod(m::numeric, n::numeric) $$;
CREATE OR REPLACE FUNCTION kapro_sys.to_number(x text) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.kx_text_number(x, NULL)::numeric $$;
CREATE OR REPLACE FUNCTION kapro_sys.to_number(x text, picture text) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.kx_text_number(x, picture)::numeric $$;
CREATE OR REPLACE FUNCTION kapro_sys.to_number(x numeric) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$ SELECT x $$;
CREATE OR REPLACE FUNCTION kapro_sys.to_char(x timestamp) RETURNS text
  LANGUAGE sql STABLE AS $$ SELECT kapro_sys.ktext(x) $$;
CREATE OR REPLACE FUNCTION kapro_sys.to_char(x timestamp, picture text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.kx_format_date(kapro_sys.days(x), picture) $$;
CREATE OR REPLACE FUNCTION kapro_sys.to_char(x numeric) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.ktext(x) $$;
CREATE OR REPLACE FUNCTION kapro_sys.to_char(x text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT x $$;
-- The server's own TO_CHAR(integer | bigint | double | numeric, text) would be exact matches.
CREATE OR REPLACE FUNCTION kapro_sys.to_char(x numeric, picture text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.kx_format_number(x::float8, picture) $$;
CREATE OR REPLACE FUNCTION kapro_sys.to_char(x integer, picture text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.kx_format_number(x::float8, picture) $$;
CREATE OR REPLACE FUNCTION kapro_sys.to_char(x bigint, picture text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.kx_format_number(x::float8, picture) $$;
CREATE OR REPLACE FUNCTION kapro_sys.to_char(x double precision, picture text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.kx_format_number(x, picture) $$;
CREATE OR REPLACE FUNCTION kapro_sys.to_date(x text) RETURNS timestamp
  LANGUAGE sql STABLE AS $$ SELECT kapro_sys.to_date(x, kapro_sys.date_format()) $$;
CREATE OR REPLACE FUNCTION kapro_sys.to_date(x text, picture text) RETURNS timestamp
  LANGUAGE sql STABLE AS $$
    SELECT kapro_sys.from_days(kapro_sys.kx_parse_date(x, picture,
                                                       kapro_sys.days(localtimestamp(0)))) $$;
CREATE OR REPLACE FUNCTION kapro_sys.upper(x text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.kx_upper(x) $$;
CREATE OR REPLACE FUNCTION kapro_sys.lower(x text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT kapro_sys.kx_lower(x) $$;
CREATE OR REPLACE FUNCTION kapro_sys.last_day(d timestamp) RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS $$
    SELECT date_trunc('month', d) + interval '1 month' - interval '1 day'
           + (d OPERATOR(pg_catalog.-) date_trunc('day', d)) $$;
-- ADD_MONTHS: the last day of a month gives the last day of the result's month.
CREATE OR REPLACE FUNCTION kapro_sys.add_months(d timestamp, n numeric) RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN date_trunc('day', d) = date_trunc('day', kapro_sys.last_day(d))
                THEN kapro_sys.last_day(d + trunc(n)::int * interval '1 month')
                ELSE d + trunc(n)::int * interval '1 month' END $$;
CREATE OR REPLACE FUNCTION kapro_sys.months_between(a timestamp, b timestamp) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE
      WHEN extract(day FROM a) = extract(day FROM b)
        OR (date_trunc('day', a) = date_trunc('day', kapro_sys.last_day(a))
            AND date_trunc('day', b) = date_trunc('day', kapro_sys.last_day(b)))
      THEN (extract(year FROM a) - extract(year FROM b)) * 12
           + extract(month FROM a) - extract(month FROM b)
      ELSE (extract(year FROM a) - extract(year FROM b)) * 12
           + extract(month FROM a) - extract(month FROM b)
           + (extract(day FROM a) - extract(day FROM b)
              + kapro_sys.date_diff(a, date_trunc('day', a))
              - kapro_sys.date_diff(b, date_trunc('day', b))) / 31
    END $$;

-- A value in the type of an anchor: DECODE's and NVL's results typed as their first.
CREATE OR REPLACE FUNCTION kapro_sys.kas(anyelement, "any") RETURNS anyelement
  AS 'kapro_pg', 'kx_as' LANGUAGE C IMMUTABLE;

-- The database's routines as functions of the server (the module's kx_declare).
CREATE OR REPLACE FUNCTION kapro_sys.kx_declare() RETURNS void
  AS 'kapro_pg', 'kx_declare' LANGUAGE C VOLATILE;
SELECT kapro_sys.kx_declare();
