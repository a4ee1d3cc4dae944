-- The role a session takes after log-on (norva_set_role checks the proof of its password), with what
-- the ERP's users may do; the role's password stays with the schema owner.
-- The role belongs to the whole cluster: another database's set-up may create it meanwhile.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norva_user') THEN
        CREATE ROLE norva_user NOLOGIN;
    END IF;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
    NULL;
END
$$;
GRANT norva_user TO CURRENT_USER;
GRANT USAGE ON SCHEMA norva, norva_fis, norva_fin, norva_ven, norva_mat, norva_pcp TO norva_user;
GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA norva, norva_fis, norva_fin, norva_ven,
    norva_mat, norva_pcp TO norva_user;
GRANT USAGE ON ALL SEQUENCES IN SCHEMA norva TO norva_user;
REVOKE ALL ON norva.role_senha, norva.role_desafio FROM norva_user;
