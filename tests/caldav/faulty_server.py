"""A server that fails as a CalDAV server may: `faulty_server.py PORT_FILE MODE` listens on a free
port of 127.0.0.1 (written to PORT_FILE) and answers every request with a 500 (MODE "500"), with
a 207 whose body is not XML ("garbage"), not at all ("silent"), or over TLS with the certificate
and key in the files named after the MODE "untrusted", which no authority signed."""
import os
import socket
import ssl
import sys
import threading
import time

port_file, mode = sys.argv[1], sys.argv[2]
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(8)
with open(port_file + ".new", "w") as f:
    f.write(str(listener.getsockname()[1]))
os.rename(port_file + ".new", port_file)


def answer(connection):
    if mode == "untrusted":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
        try:
            connection = context.wrap_socket(connection, server_side=True)
        except (ssl.SSLError, OSError):
            return
    connection.recv(65536)
    if mode == "silent":
        time.sleep(120)
        return
    if mode == "500":
        body = b"Internal Server Error"
        head = b"HTTP/1.1 500 Internal Server Error\r\n"
    else:
        body = b"<multistatus xmlns='DAV:'><response><href>/a.ics</href><propstat>"
        head = b"HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml\r\n"
    connection.sendall(head + b"Content-Length: " + str(len(body)).encode() + b"\r\nConnection: close\r\n\r\n" + body)
    connection.close()


while True:
    connection, _ = listener.accept()
    threading.Thread(target=answer, args=(connection,), daemon=True).start()
