-- The users of a sales team in the order list: a member sees the team's orders
-- (VISUALIZA_PEDIDO_EQUIPE 1) or only those he typed.
CREATE TABLE KAPRO_VEN.EQUIPE_VENDA_USUARIO (
  ID_EQUIPE_VENDA NUMBER(10) NOT NULL,
  USERNAME VARCHAR2(30) NOT NULL,
  VISUALIZA_PEDIDO_EQUIPE NUMBER(1) DEFAULT 0
);
