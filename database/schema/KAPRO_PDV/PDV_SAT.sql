-- The checkout's SAT device: the SAT manager's address and port, the device's series, version
-- and the signature of the software house; the NFC-e printer and the print form ("E": the
-- manager prints on the printer; anything else: the PDF is printed here).
ALTER TABLE KAPRO_PDV.PDV ADD NFCE_IMPRESSORA VARCHAR2(100);
ALTER TABLE KAPRO_PDV.PDV ADD SAT_SERIE VARCHAR2(10);
ALTER TABLE KAPRO_PDV.PDV ADD SAT_PORTA VARCHAR2(6);
ALTER TABLE KAPRO_PDV.PDV ADD SAT_IP VARCHAR2(100);
ALTER TABLE KAPRO_PDV.PDV ADD SAT_VERSAO VARCHAR2(10);
ALTER TABLE KAPRO_PDV.PDV ADD SAT_SIGN_AC VARCHAR2(400);
ALTER TABLE KAPRO_PDV.PDV ADD FORMA_IMPRESSAO CHAR(1);
