-- The ERP's procedures, packages and the Oracle built-ins the statements use, under the
-- names the SQLite connections register (erpdb/install.h), so that a statement calling
-- them runs on both. Per-session state lives in custom settings of the session
-- (norva.usuario, norva.empresa, norva.nls_date_format).

-- Who a session is, for the rows it keeps: a number drawn once per session, then its
-- process ("7@12345"), so a later session reusing the process sees nothing of the earlier.
CREATE SEQUENCE IF NOT EXISTS norva.sessao_seq;

CREATE OR REPLACE FUNCTION norva.sessao() RETURNS text
LANGUAGE sql VOLATILE AS $$
    SELECT coalesce(nullif(current_setting('norva.sessao', true), ''),
                    set_config('norva.sessao', nextval('norva.sessao_seq')::text || '@' || pg_backend_pid(), false))
$$;

ALTER TABLE norva.session_rows ALTER COLUMN sessao SET DEFAULT norva.sessao();
ALTER TABLE norva_fis.inconsistencia_pendente ALTER COLUMN sessao SET DEFAULT norva.sessao();

CREATE OR REPLACE VIEW norva.norva_session AS
    SELECT name, c_value, n_value FROM norva.session_rows WHERE sessao = norva.sessao();

CREATE OR REPLACE VIEW public.dual AS SELECT 'X'::text AS dummy;
GRANT SELECT ON public.dual TO PUBLIC;

-- The database user as user() gives it: the one the host logged on with (norva_logon),
-- else erp_config's "default_user", else the session's own, in upper case.
CREATE OR REPLACE FUNCTION public.norva_usuario() RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT upper(coalesce(nullif(current_setting('norva.usuario', true), ''),
                          (SELECT value FROM norva.erp_config WHERE name = 'default_user'),
                          session_user::text))
$$;

-- Roles are the whole server's, so a database's log-on roles are named user@database; the
-- session's user is the name before that suffix.
CREATE OR REPLACE FUNCTION public.norva_logon(usuario text) RETURNS void
LANGUAGE sql AS $$
    SELECT set_config('norva.usuario',
                      upper(CASE WHEN lower(usuario) LIKE '%@' || lower(current_database())
                                 THEN left(usuario, length(usuario) - length(current_database()) - 1)
                                 ELSE coalesce(usuario, '') END),
                      false);
    SELECT NULL::void
$$;

-- The server's clock, unless erp_config holds a "fixed_date", as the SQLite database does.
CREATE OR REPLACE FUNCTION public.sysdate() RETURNS timestamp(0)
LANGUAGE sql STABLE AS $$
    SELECT coalesce((SELECT value::timestamp(0) FROM norva.erp_config WHERE name = 'fixed_date'),
                    localtimestamp(0))
$$;

CREATE OR REPLACE FUNCTION public.nvl(a anyelement, b anyelement) RETURNS anyelement
LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce(a, b) $$;

-- Literals of no declared type (nvl(null, 'x')) are texts, as on the firm's database.
CREATE OR REPLACE FUNCTION public.nvl(a text, b text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$ SELECT coalesce(a, b) $$;

CREATE OR REPLACE FUNCTION public.decode(x anyelement, search anyelement, result anyelement,
                                         otherwise anyelement) RETURNS anyelement
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN x = search THEN result ELSE otherwise END $$;

-- A number from a text of digits (with a sign and a decimal point); anything else fails
-- as the firm's conversion does.
CREATE OR REPLACE FUNCTION public.to_number(x text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
    IF btrim(x) !~ '^[+-]?([0-9]+[.]?[0-9]*|[.][0-9]+)$' THEN
        RAISE EXCEPTION 'ORA-01722: invalid number';
    END IF;
    RETURN btrim(x)::numeric;
END
$$;

CREATE OR REPLACE FUNCTION public.to_number(x numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT x $$;

CREATE OR REPLACE FUNCTION public.to_date(x text) RETURNS timestamp(0)
LANGUAGE sql STABLE STRICT AS $$
    SELECT to_timestamp(x, coalesce(nullif(current_setting('norva.nls_date_format', true), ''),
                                    'YYYY-MM-DD'))::timestamp(0)
$$;

-- HMAC-SHA-256 (RFC 2104) over the server's own sha256, so no extension is needed.
CREATE OR REPLACE FUNCTION norva.hmac_sha256(chave bytea, mensagem bytea) RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    k bytea := chave;
    interna bytea;
    externa bytea;
BEGIN
    IF length(k) > 64 THEN
        k := sha256(k);
    END IF;
    k := k || decode(repeat('00', 64 - length(k)), 'hex');
    interna := k;
    externa := k;
    FOR i IN 0..63 LOOP
        interna := set_byte(interna, i, get_byte(k, i) # 54);
        externa := set_byte(externa, i, get_byte(k, i) # 92);
    END LOOP;
    RETURN sha256(externa || sha256(interna || mensagem));
END
$$;

-- A role's password is proved without sending it: norva_role_desafio gives the password's
-- salt and a fresh challenge for this server process, and norva_set_role takes
-- HMAC-SHA-256(SHA-256(salt ':' password), challenge) in hex. A right answer uses its
-- challenge up; the statement log holds only values useless a second time.
CREATE OR REPLACE FUNCTION public.norva_role_desafio(role text, OUT sal text, OUT desafio text)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, norva AS $$
BEGIN
    -- An unknown role gets a salt as well, so the answer tells nothing about which roles exist.
    SELECT coalesce((SELECT r.sal FROM norva.role_senha r WHERE r.role = upper(norva_role_desafio.role)),
                    md5(upper(norva_role_desafio.role)))
      INTO sal;
    desafio := encode(sha256(convert_to(gen_random_uuid()::text || gen_random_uuid()::text, 'UTF8')), 'hex');
    INSERT INTO norva.role_desafio VALUES (pg_backend_pid(), upper(norva_role_desafio.role), desafio)
        ON CONFLICT (pid) DO UPDATE SET role = excluded.role, desafio = excluded.desafio;
END
$$;

DROP FUNCTION IF EXISTS public.norva_set_role(text, text);
CREATE FUNCTION public.norva_set_role(role text, resposta text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, norva AS $$
DECLARE
    dado text;
    guardado text;
BEGIN
    DELETE FROM norva.role_desafio d
     WHERE d.pid = pg_backend_pid() AND d.role = upper(norva_set_role.role)
    RETURNING d.desafio INTO dado;
    SELECT r.digest INTO guardado FROM norva.role_senha r WHERE r.role = upper(norva_set_role.role);
    IF dado IS NULL OR guardado IS NULL OR norva_set_role.resposta IS NULL
       OR encode(norva.hmac_sha256(decode(guardado, 'hex'), convert_to(dado, 'UTF8')), 'hex')
          <> lower(norva_set_role.resposta) THEN
        RAISE EXCEPTION 'ORA-01924: role ''%'' not granted or does not exist', upper(norva_set_role.role);
    END IF;
END
$$;

CREATE OR REPLACE FUNCTION public.norva_set_nls_parameters() RETURNS void
LANGUAGE sql AS $$
    SELECT set_config('norva.nls_date_format', 'DD/MM/YYYY', false);
    -- Rows of sessions that have ended.
    DELETE FROM norva.session_rows
     WHERE split_part(sessao, '@', 2)::integer NOT IN (SELECT pid FROM pg_stat_activity);
    SELECT NULL::void
$$;

CREATE OR REPLACE FUNCTION public.norva_pkg_norva_set_empresa(empresa numeric) RETURNS void
LANGUAGE sql AS $$
    SELECT set_config('norva.empresa', coalesce(round(empresa)::bigint::text, ''), false);
    SELECT NULL::void
$$;

CREATE OR REPLACE FUNCTION public.norva_pkg_norva_get_empresa() RETURNS bigint
LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('norva.empresa', true), '')::bigint
$$;

CREATE OR REPLACE FUNCTION public.norva_permissao_empresa(codigo numeric) RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM norva.usuario_empresa
                              WHERE usuario = norva_usuario() AND codigo_empresa = codigo)
                THEN 1 ELSE 0 END
$$;

-- The message written for the error (the longest pattern found in its text), else its
-- first line without the error code.
CREATE OR REPLACE FUNCTION public.norva_pkg_erro_mensagem_erro(erro text) RETURNS text
LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN coalesce(erro, '') = '' THEN NULL ELSE coalesce(
        (SELECT mensagem FROM norva.erro_mensagem WHERE strpos(erro, padrao) > 0
          ORDER BY length(padrao) DESC, padrao LIMIT 1),
        rtrim(regexp_replace(split_part(erro, E'\n', 1), '^(ORA-[0-9]+: |ERROR: +)', ''))) END
$$;

CREATE OR REPLACE FUNCTION public.norva_fis_pkg_inconsistencia_contabil_adiciona(
    empresa numeric, data text, chave numeric, especie text, documento text, descricao_erro text)
RETURNS void
LANGUAGE sql AS $$
    INSERT INTO norva_fis.inconsistencia_pendente
        (codigo_empresa, data, chave, especie, documento, descricao_erro)
    VALUES (empresa, data::timestamp(0), chave, especie, documento, descricao_erro);
    SELECT NULL::void
$$;

CREATE OR REPLACE FUNCTION public.norva_fis_pkg_inconsistencia_contabil_zera_inconsistencia() RETURNS void
LANGUAGE sql AS $$
    DELETE FROM norva_fis.inconsistencia_pendente WHERE sessao = norva.sessao();
    SELECT NULL::void
$$;

CREATE OR REPLACE FUNCTION public.norva_fis_pkg_inconsistencia_contabil_grava_inconsistencia() RETURNS void
LANGUAGE sql AS $$
    INSERT INTO norva_fis.inconsistencia_contabilizacao
        (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM norva_fis.inconsistencia_pendente WHERE sessao = norva.sessao();
    SELECT NULL::void
$$;
