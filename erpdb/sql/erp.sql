-- ERP-wide data kept by the schema owner: settings, who may see which company, and
-- the user messages of database errors.
CREATE TABLE IF NOT EXISTS main.erp_config (
    name  TEXT PRIMARY KEY,
    value TEXT
);

CREATE TABLE IF NOT EXISTS main.usuario_empresa (
    usuario        TEXT    NOT NULL,
    codigo_empresa INTEGER NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);

-- mensagem_erro answers with the message whose pattern occurs in the error text,
-- the longest pattern first.
CREATE TABLE IF NOT EXISTS main.erro_mensagem (
    padrao   TEXT PRIMARY KEY,
    mensagem TEXT NOT NULL
);
