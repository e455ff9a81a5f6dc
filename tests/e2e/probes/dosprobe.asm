; A DOS program (an MZ executable) that shows its title and writes what it
; sees of its CD to C:\DOSPROBE.TXT: whether the CD-ROM extensions call D: a
; CD-ROM drive, D:'s volume label, and its own path.
; Built with: nasm -f bin dosprobe.asm -o DOSPROBE.EXE

; The header puts the code at offset 100h of the program's segment, as in a
; .com, so that CS = DS = ES = the PSP's segment.
section head start=0
header:
    db 'MZ'
    dw (end - start + 64) % 512        ; bytes in the last page
    dw (end - start + 64 + 511) / 512  ; pages
    dw 0                               ; relocations
    dw 4                               ; header paragraphs
    dw 1000h                           ; minimum extra paragraphs
    dw 0FFFFh                          ; maximum extra paragraphs
    dw 0FFF0h, 0FFFEh                  ; SS (relative), SP
    dw 0                               ; checksum
    dw 100h, 0FFF0h                    ; IP, CS (relative)
    dw 40h                             ; relocation table
    dw 0                               ; overlay
    times 60 - ($ - header) db 0
    dd 0                               ; no new header
section code follows=head vstart=100h
start:
    mov dx, title
    mov ah, 9
    int 21h
    mov di, report
    mov si, s_cd
    call copy
    mov ax, 150Bh                      ; is drive D: (3) a CD-ROM drive?
    mov cx, 3
    xor bx, bx
    int 2Fh
    mov al, '0'
    cmp bx, 0ADADh
    jne .cd
    test ax, ax
    jz .cd
    mov al, '1'
.cd: stosb
    mov ah, 1Ah                        ; the label, found as a volume entry
    mov dx, dta
    int 21h
    mov ah, 4Eh
    mov cx, 8
    mov dx, pattern
    int 21h
    pushf
    mov si, s_label
    call copy
    popf
    jc .path
    mov si, dta + 30
.label: lodsb
    test al, al
    jz .path
    cmp al, '.'
    je .label
    stosb
    jmp .label
.path:
    mov si, s_path
    call copy
    push ds
    mov ds, [2Ch]                      ; the path follows the environment
    xor si, si
.env: lodsb
    test al, al
    jnz .env
    lodsb
    test al, al
    jnz .env
    add si, 2
.name: lodsb
    test al, al
    jz .named
    stosb
    jmp .name
.named: pop ds
    mov si, s_end
    call copy
    mov ah, 3Ch
    xor cx, cx
    mov dx, file
    int 21h
    jc .done
    mov bx, ax
    mov cx, di
    sub cx, report
    mov dx, report
    mov ah, 40h
    int 21h
    mov ah, 3Eh
    int 21h
.done:
    mov ax, 4C00h
    int 21h

copy:                                  ; the string at SI, up to its 0, to DI
    lodsb
    test al, al
    jz .end
    stosb
    jmp copy
.end: ret

title db 'STAR COURIER DOS PROBE', 13, 10, '$'
pattern db 'D:\*.*', 0
file db 'C:\DOSPROBE.TXT', 0
s_cd db 'cdrom=', 0
s_label db 13, 10, 'label=', 0
s_path db 13, 10, 'path=', 0
s_end db 13, 10, 0
dta times 64 db 0
report times 512 db 0
end:
